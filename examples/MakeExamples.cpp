// Writes the example circuits a teacher would show, one .kst file each, into a folder. Each is
// drawn as on the board: wires leave their terminals straight out and bend at right angles,
// run clear of the pictures and of each other, and a title says what to watch for.
#include "Component.h"
#include "ComponentList.h"
#include "ScopeState.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace {

using namespace Kind;

// Orientations turn a picture a quarter counter-clockwise each: 0 has terminal 0 on the left,
// 1 turns it to the bottom, 3 to the top. Parts with two orientations have only 0 and 1.
class CBuilder {
public:
    // Everything added afterwards is moved by this much, so that a circuit can be drawn from
    // the top-left corner and then given room for its title.
    void SetOrigin(int x, int y) { m_ptOrigin = QPoint(x, y); }

    CComponent* Add(EType type, int nSubType, int x, int y, int nOrientation = 0,
                    std::initializer_list<float> values = {}) {
        const tagSComponentInfo* pInfo = FindInfo(type, nSubType);
        if (!pInfo || nOrientation >= pInfo->nOrientations) {
            std::fprintf(stderr, "no kind %d/%d in orientation %d\n", int(type), nSubType,
                         nOrientation);
            std::exit(1);
        }
        auto* pComp = new CComponent(*pInfo, m_ptOrigin + QPoint(x, y));
        int i = 0;
        for (float f : values)
            pComp->m_fValue[i++] = f;
        while (pComp->m_nOrientation != nOrientation)
            pComp->Rotate(true);
        pComp->ReloadPicture();
        if (pComp->IsOscilloscope())
            pComp->CreateScope();
        m_doc.m_pComponents->AddHead(pComp);
        return pComp;
    }

    // A wire from terminal i of A to terminal j of B through the given corners (before the
    // origin is added); each leg is horizontal or vertical.
    void Wire(CComponent* pA, int i, CComponent* pB, int j,
              std::initializer_list<QPoint> corners = {}) {
        auto* pWire = new CWire(pA, i, pB, j);
        for (const QPoint& corner : corners)
            pWire->InsertVertex(m_ptOrigin + corner, &*std::prev(pWire->m_pPoints.end(), 2),
                                &pWire->m_pPoints.back());
        m_doc.m_pWires->AddTail(pWire);
    }

    // The title centred on (x, y): what the circuit is, then what to watch for when it runs.
    void Title(int x, int y, const char* pszWhat, const char* pszWatch) {
        auto* pText = new CText(x, y);
        pText->m_strText = QString::fromLatin1(pszWhat) + QStringLiteral("\r\nWatch ") +
                           QString::fromLatin1(pszWatch);
        pText->MeasureText(nullptr, m_doc.m_nBenchWidth, m_doc.m_nBenchHeight);
        m_doc.m_pTexts->AddTail(pText);
    }

    bool Save(const QString& strFolder, const char* pszName) {
        QString strError;
        const QString strPath = strFolder + QLatin1Char('/') + QLatin1String(pszName);
        if (!m_doc.OnSaveDocument(strPath, &strError)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(strPath), qPrintable(strError));
            return false;
        }
        return true;
    }

    CVonnDoc m_doc;

private:
    QPoint m_ptOrigin;
};

// Most circuits are a loop: a battery upright on the left with + on top, parts along the top
// wire (y = 97), and upright parts between y = 160 and y = 194.
CComponent* LeftBattery(CBuilder& b, float fVolts, int y = 160) {
    return b.Add(Supply, Battery, 60, y, 3, {fVolts});
}

// 9 V over 1 kOhm and 2 kOhm: the ammeter reads 3 mA, the voltmeter 6 V.
void MakeDivider(CBuilder& b) {
    b.Title(260, 30, "Voltage divider: 9 V over 1 k and 2 k",
            "the voltmeter read 6 V and the ammeter 3 mA");
    CComponent* pBattery = LeftBattery(b, 9);
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 140, 80);
    pAmmeter->m_fValue[0] = 1.1f; // mA
    CComponent* pR1 = b.Add(Resistor, FixedResistor, 240, 80, 0, {1000});
    CComponent* pJTop = b.Add(Connection, JunctionTee, 340, 80, 2);
    CComponent* pR2 = b.Add(Resistor, FixedResistor, 340, 160, 1, {2000});
    CComponent* pVolt = b.Add(Instrument, Voltmeter, 440, 160, 3);
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 340, 260, 0);
    b.Wire(pBattery, 0, pAmmeter, 0, {{77, 97}});
    b.Wire(pAmmeter, 1, pR1, 0);
    b.Wire(pR1, 1, pJTop, 1);
    b.Wire(pJTop, 2, pR2, 1);
    b.Wire(pJTop, 0, pVolt, 0, {{457, 97}});
    b.Wire(pR2, 0, pJBottom, 2);
    b.Wire(pVolt, 1, pJBottom, 1, {{457, 277}});
    b.Wire(pJBottom, 0, pBattery, 1, {{77, 277}});
}

// The series loop of the first netlist example, with an ammeter: 3 V over 21 Ohm. The lamp
// is rated 3 V and 0.45 W (20 Ohm), so the 2.86 V it gets light it.
void MakeLampCircuit(CBuilder& b) {
    b.Title(240, 30, "A lamp in series with 1 Ohm on 3 V",
            "the lamp light; the ammeter reads 0.143 A");
    CComponent* pBattery = LeftBattery(b, 3);
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 140, 80);
    CComponent* pR = b.Add(Resistor, FixedResistor, 240, 80, 0, {1});
    CComponent* pLamp = b.Add(Resistor, SignalLamp, 340, 160, 1, {0.45f, 3});
    b.Wire(pBattery, 0, pAmmeter, 0, {{77, 97}});
    b.Wire(pAmmeter, 1, pR, 0);
    b.Wire(pR, 1, pLamp, 1, {{357, 97}});
    b.Wire(pLamp, 0, pBattery, 1, {{357, 250}, {77, 250}});
}

// Two 6 V lamps in parallel draw 0.6 A through a fuse that stands 0.3 A: it blows.
void MakeFuse(CBuilder& b) {
    b.Title(260, 30, "Two lamps draw 0.6 A; the fuse stands 0.3 A",
            "the fuse blow as soon as the circuit runs");
    CComponent* pBattery = LeftBattery(b, 6);
    CComponent* pFuse = b.Add(Resistor, Fuse, 160, 80, 0, {0.0001f, 0.00003f});
    CComponent* pJTop = b.Add(Connection, JunctionTee, 260, 80, 2);
    CComponent* pLamp1 = b.Add(Resistor, SignalLamp, 260, 160, 1, {1.8f, 6});
    CComponent* pLamp2 = b.Add(Resistor, SignalLamp, 360, 160, 1, {1.8f, 6});
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 260, 260, 0);
    b.Wire(pBattery, 0, pFuse, 0, {{77, 97}});
    b.Wire(pFuse, 1, pJTop, 1);
    b.Wire(pJTop, 2, pLamp1, 1);
    b.Wire(pJTop, 0, pLamp2, 1, {{377, 97}});
    b.Wire(pLamp1, 0, pJBottom, 2);
    b.Wire(pLamp2, 0, pJBottom, 1, {{377, 277}});
    b.Wire(pJBottom, 0, pBattery, 1, {{77, 277}});
}

// A lamp rated 3 V on 6 V burns out; the 6 V lamp beside it goes on glowing.
void MakeLamps(CBuilder& b) {
    b.Title(260, 30, "A 3 V lamp and a 6 V lamp on 6 V",
            "the 3 V lamp burn out while the 6 V lamp glows");
    CComponent* pBattery = LeftBattery(b, 6);
    CComponent* pJTop = b.Add(Connection, JunctionTee, 200, 80, 2);
    CComponent* pLamp1 = b.Add(Resistor, FilamentLamp, 200, 160, 1, {1.8f, 6});
    CComponent* pLamp2 = b.Add(Resistor, FilamentLamp, 320, 160, 1, {0.9f, 3});
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 200, 260, 0);
    b.Wire(pBattery, 0, pJTop, 1, {{77, 97}});
    b.Wire(pJTop, 2, pLamp1, 1);
    b.Wire(pJTop, 0, pLamp2, 1, {{337, 97}});
    b.Wire(pLamp1, 0, pJBottom, 2);
    b.Wire(pLamp2, 0, pJBottom, 1, {{337, 277}});
    b.Wire(pJBottom, 0, pBattery, 1, {{77, 277}});
}

// A bell behind a push button that is closed until pressed.
void MakeBell(CBuilder& b) {
    b.Title(240, 30, "A bell behind a push-to-break button",
            "the bell ring; click the button to silence it");
    CComponent* pBattery = LeftBattery(b, 6);
    CComponent* pButton = b.Add(Connection, PushButtonNc, 160, 80);
    CComponent* pBell = b.Add(Resistor, Bell, 280, 160, 1, {10});
    b.Wire(pBattery, 0, pButton, 0, {{77, 97}});
    b.Wire(pButton, 1, pBell, 1, {{302, 97}});
    b.Wire(pBell, 0, pBattery, 1, {{302, 250}, {77, 250}});
}

// 12 V peak at 50 Hz on 100 turns, 50 turns out (in phase): 6 V peak across the load.
void MakeTransformer(CBuilder& b) {
    b.Title(260, 30, "An iron-core transformer, 100 : 50 turns",
            "the voltmeter swing to 6 V, half the 12 V supply");
    CComponent* pSupply = b.Add(Supply, PowerSupply, 60, 140, 1, {12, 50});
    CComponent* pTrans = b.Add(Transformer, IronCoreInPhase, 200, 140, 0, {100, 50, 0.99f});
    CComponent* pJTop = b.Add(Connection, JunctionTee, 320, 80, 2);
    CComponent* pLoad = b.Add(Resistor, FixedResistor, 320, 160, 1, {100});
    CComponent* pVolt = b.Add(Instrument, Voltmeter, 420, 160, 3);
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 320, 260, 0);
    b.Wire(pSupply, 1, pTrans, 0, {{77, 100}, {170, 100}, {170, 146}});
    b.Wire(pTrans, 1, pSupply, 0, {{170, 168}, {170, 220}, {77, 220}});
    b.Wire(pTrans, 2, pJTop, 1, {{270, 146}, {270, 97}});
    b.Wire(pJTop, 2, pLoad, 1);
    b.Wire(pJTop, 0, pVolt, 0, {{437, 97}});
    b.Wire(pLoad, 0, pJBottom, 2);
    b.Wire(pVolt, 1, pJBottom, 1, {{437, 277}});
    b.Wire(pJBottom, 0, pTrans, 3, {{270, 277}, {270, 168}});
}

// A common-emitter stage: 9 V, 100 kOhm to the base, 1 kOhm to the collector.
void MakeTransistor(CBuilder& b) {
    b.Title(280, 30, "An NPN transistor: 100 k feeds its base",
            "the collector current: about 1.6 mA");
    CComponent* pBattery = LeftBattery(b, 9, 180);
    CComponent* pJ = b.Add(Connection, JunctionTee, 140, 80, 2);
    CComponent* pRc = b.Add(Resistor, FixedResistor, 240, 80, 0, {1000});
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 330, 80);
    pAmmeter->m_fValue[0] = 1.1f;
    CComponent* pRb = b.Add(Resistor, FixedResistor, 260, 160, 0, {100000});
    CComponent* pQ = b.Add(Kind::Transistor, Npn, 420, 160, 0, {20});
    b.Wire(pBattery, 0, pJ, 1, {{77, 97}});
    b.Wire(pJ, 0, pRc, 0);
    b.Wire(pRc, 1, pAmmeter, 0);
    b.Wire(pAmmeter, 1, pQ, 1, {{443, 97}});
    b.Wire(pJ, 2, pRb, 0, {{157, 177}});
    b.Wire(pRb, 1, pQ, 0);
    b.Wire(pQ, 2, pBattery, 1, {{443, 280}, {77, 280}});
}

// A 5.1 V Zener holds its voltage from 12 V through 1 kOhm.
void MakeZener(CBuilder& b) {
    b.Title(260, 30, "A 5.1 V Zener regulator on 12 V", "the voltmeter hold about 5 V");
    CComponent* pBattery = LeftBattery(b, 12);
    CComponent* pR = b.Add(Resistor, FixedResistor, 160, 80, 0, {1000});
    CComponent* pJTop = b.Add(Connection, JunctionTee, 280, 80, 2);
    CComponent* pZener = b.Add(Diode, Kind::Zener, 280, 160, 1, {4.1f});
    CComponent* pVolt = b.Add(Instrument, Voltmeter, 380, 160, 3);
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 280, 260, 0);
    b.Wire(pBattery, 0, pR, 0, {{77, 97}});
    b.Wire(pR, 1, pJTop, 1);
    b.Wire(pJTop, 2, pZener, 1);
    b.Wire(pJTop, 0, pVolt, 0, {{397, 97}});
    b.Wire(pZener, 0, pJBottom, 2);
    b.Wire(pVolt, 1, pJBottom, 1, {{397, 277}});
    b.Wire(pJBottom, 0, pBattery, 1, {{77, 277}});
}

// An inverting amplifier with a gain of 10: 0.5 V peak in, 5 V peak out, both on the
// oscilloscope above. The source lies on its side, so that its positive terminal (on the
// left) feeds the input.
void MakeAmplifier(CBuilder& b) {
    b.Title(300, 25, "Inverting amplifier, gain 10",
            "the oscilloscope: the output is ten times the input, upside down");
    b.SetOrigin(0, 60);
    CComponent* pSine = b.Add(Source, Sine, 40, 240, 0, {0.5f, 100});
    CComponent* pJIn = b.Add(Connection, JunctionTee, 80, 155, 0);
    CComponent* pR1 = b.Add(Resistor, FixedResistor, 150, 155, 0, {10000});
    CComponent* pJMinus = b.Add(Connection, JunctionTee, 230, 155, 0);
    CComponent* pAmp = b.Add(Kind::Amplifier, OpAmp, 300, 160, 0);
    CComponent* pR2 = b.Add(Resistor, FixedResistor, 330, 80, 0, {100000});
    CComponent* pJOut = b.Add(Connection, JunctionTee, 400, 160, 0);
    CComponent* pScope = b.Add(Instrument, Oscilloscope, 480, 0);
    CComponent* pEarthSine = b.Add(Connection, Earthing, 80, 290);
    CComponent* pEarthAmp = b.Add(Connection, Earthing, 268, 230);
    CComponent* pEarthScope1 = b.Add(Connection, Earthing, 443, 50);
    CComponent* pEarthScope2 = b.Add(Connection, Earthing, 523, 50);
    b.Wire(pSine, 0, pJIn, 0, {{20, 257}, {20, 172}});
    b.Wire(pSine, 1, pEarthSine, 0, {{97, 257}});
    b.Wire(pJIn, 1, pR1, 0);
    b.Wire(pJIn, 2, pScope, 0, {{97, 9}});
    b.Wire(pR1, 1, pJMinus, 0);
    b.Wire(pJMinus, 1, pAmp, 0);
    b.Wire(pJMinus, 2, pR2, 0, {{247, 97}});
    b.Wire(pR2, 1, pJOut, 2, {{417, 97}});
    b.Wire(pAmp, 2, pJOut, 0);
    b.Wire(pAmp, 1, pEarthAmp, 0, {{285, 182}});
    b.Wire(pJOut, 1, pScope, 2, {{600, 177}, {600, 9}});
    b.Wire(pScope, 1, pEarthScope1, 0, {{460, 25}});
    b.Wire(pScope, 3, pEarthScope2, 0, {{540, 25}});
    pScope->m_pScope->Show(true);
}

// A slow square wave charges and discharges 100 uF through 1 kOhm (a time constant of
// 0.1 s); the simulation starts from the charged state, so the voltage first falls. The
// source lies on its side at the bottom, its positive terminal on the left.
void MakeCapacitor(CBuilder& b) {
    b.Title(260, 30, "A capacitor charging and discharging through 1 k",
            "the voltmeter rise and fall slowly with the square wave");
    CComponent* pSquare = b.Add(Source, Square, 160, 243, 0, {5, 1});
    CComponent* pR = b.Add(Resistor, FixedResistor, 160, 80, 0, {1000});
    CComponent* pJTop = b.Add(Connection, JunctionTee, 280, 80, 2);
    CComponent* pC = b.Add(Capacitor, NonElectrolytic, 280, 160, 1, {100});
    CComponent* pVolt = b.Add(Instrument, Voltmeter, 380, 160, 3);
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 280, 243, 0);
    b.Wire(pSquare, 0, pR, 0, {{77, 260}, {77, 97}});
    b.Wire(pR, 1, pJTop, 1);
    b.Wire(pJTop, 2, pC, 1);
    b.Wire(pJTop, 0, pVolt, 0, {{397, 97}});
    b.Wire(pC, 0, pJBottom, 2);
    b.Wire(pVolt, 1, pJBottom, 1, {{397, 260}});
    b.Wire(pJBottom, 0, pSquare, 1);
}

// 1 V through 10 Ohm and 100 mH: 100 mA, the inductor adding no resistance.
void MakeInductor(CBuilder& b) {
    b.Title(240, 30, "An inductor carries direct current freely",
            "the ammeter read 100 mA, set by the 10 Ohm resistor alone");
    CComponent* pBattery = LeftBattery(b, 1);
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 140, 80);
    pAmmeter->m_fValue[0] = 1.1f;
    CComponent* pR = b.Add(Resistor, FixedResistor, 240, 80, 0, {10});
    CComponent* pL = b.Add(Kind::Inductor, IronCoreCoil, 340, 160, 1, {100});
    b.Wire(pBattery, 0, pAmmeter, 0, {{77, 97}});
    b.Wire(pAmmeter, 1, pR, 0);
    b.Wire(pR, 1, pL, 1, {{357, 97}});
    b.Wire(pL, 0, pBattery, 1, {{357, 250}, {77, 250}});
}

// Ohmmeters across a 4.7 kOhm resistor and across a capacitor.
void MakeOhmmeter(CBuilder& b) {
    b.Title(240, 30, "Measuring resistance",
            "the ohmmeters: 4.7 k for the resistor, no way through the capacitor");
    CComponent* pOhm1 = b.Add(Instrument, Ohmmeter, 60, 100);
    CComponent* pR = b.Add(Resistor, FixedResistor, 200, 100, 0, {4700});
    CComponent* pOhm2 = b.Add(Instrument, Ohmmeter, 60, 220);
    pOhm2->m_fValue[0] = 2.1f;
    CComponent* pC = b.Add(Capacitor, NonElectrolytic, 200, 220, 0, {1});
    b.Wire(pOhm1, 1, pR, 0);
    b.Wire(pR, 1, pOhm1, 0, {{249, 117}, {249, 157}, {45, 157}, {45, 117}});
    b.Wire(pOhm2, 1, pC, 0);
    b.Wire(pC, 1, pOhm2, 0, {{249, 237}, {249, 277}, {45, 277}, {45, 237}});
}

// 100 Ohm and 200 Ohm in parallel on 6 V: 90 mA, with the negative side earthed.
void MakeParallel(CBuilder& b) {
    b.Title(260, 30, "100 Ohm and 200 Ohm in parallel on 6 V, earthed", "the ammeter read 90 mA");
    CComponent* pBattery = LeftBattery(b, 6);
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 140, 80);
    pAmmeter->m_fValue[0] = 1.1f;
    CComponent* pJTop = b.Add(Connection, JunctionTee, 240, 80, 2);
    CComponent* pR1 = b.Add(Resistor, FixedResistor, 240, 160, 1, {100});
    CComponent* pR2 = b.Add(Resistor, FixedResistor, 340, 160, 1, {200});
    CComponent* pJBottom = b.Add(Connection, JunctionCross, 240, 260);
    CComponent* pEarth = b.Add(Connection, Earthing, 240, 340);
    b.Wire(pBattery, 0, pAmmeter, 0, {{77, 97}});
    b.Wire(pAmmeter, 1, pJTop, 1);
    b.Wire(pJTop, 2, pR1, 1);
    b.Wire(pJTop, 0, pR2, 1, {{357, 97}});
    b.Wire(pR1, 0, pJBottom, 1);
    b.Wire(pR2, 0, pJBottom, 2, {{357, 277}});
    b.Wire(pJBottom, 0, pBattery, 1, {{77, 277}});
    b.Wire(pJBottom, 3, pEarth, 0);
}

// A two-way switch sends the current to one lamp or the other.
void MakeSwitches(CBuilder& b) {
    b.Title(260, 20, "A two-way switch chooses the lamp",
            "which lamp lights; click the switch to change over");
    b.SetOrigin(0, 20);
    CComponent* pBattery = LeftBattery(b, 6);
    CComponent* pSwitch = b.Add(Connection, SwitchSpdt, 160, 80);
    CComponent* pLamp1 = b.Add(Resistor, SignalLamp, 280, 40, 0, {1.8f, 6});
    CComponent* pLamp2 = b.Add(Resistor, SignalLamp, 280, 120, 0, {1.8f, 6});
    CComponent* pJ = b.Add(Connection, JunctionFork, 380, 90, 2);
    b.Wire(pBattery, 0, pSwitch, 0, {{77, 97}});
    b.Wire(pSwitch, 1, pLamp1, 0, {{220, 90}, {220, 57}});
    b.Wire(pSwitch, 2, pLamp2, 0, {{240, 104}, {240, 137}});
    b.Wire(pLamp1, 1, pJ, 2, {{350, 57}, {350, 99}});
    b.Wire(pLamp2, 1, pJ, 1, {{350, 137}, {350, 115}});
    b.Wire(pJ, 0, pBattery, 1, {{440, 107}, {440, 250}, {77, 250}});
}

// An LED with its series resistor.
void MakeLed(CBuilder& b) {
    b.Title(240, 30, "An LED with a 220 Ohm resistor on 5 V",
            "the ammeter read the current the LED lets through");
    CComponent* pBattery = LeftBattery(b, 5);
    CComponent* pAmmeter = b.Add(Instrument, Ammeter, 140, 80);
    pAmmeter->m_fValue[0] = 1.1f;
    CComponent* pR = b.Add(Resistor, FixedResistor, 240, 80, 0, {220});
    CComponent* pLed = b.Add(Diode, Led, 340, 160, 3);
    b.Wire(pBattery, 0, pAmmeter, 0, {{77, 97}});
    b.Wire(pAmmeter, 1, pR, 0);
    b.Wire(pR, 1, pLed, 0, {{357, 97}});
    b.Wire(pLed, 1, pBattery, 1, {{357, 250}, {77, 250}});
}

// A square wave into an RC filter: the oscilloscope above shows the input on channel 1 and
// the capacitor's voltage on channel 2.
void MakeSquareWave(CBuilder& b) {
    b.Title(300, 25, "A square wave smoothed by R and C",
            "the oscilloscope: the capacitor's voltage rounds the corners");
    b.SetOrigin(0, 60);
    CComponent* pSquare = b.Add(Source, Square, 160, 243, 0, {2, 50});
    CComponent* pJIn = b.Add(Connection, JunctionTee, 120, 80, 0);
    CComponent* pR = b.Add(Resistor, FixedResistor, 220, 80, 0, {1000});
    CComponent* pJOut = b.Add(Connection, JunctionTee, 320, 80, 2);
    CComponent* pC = b.Add(Capacitor, NonElectrolytic, 320, 160, 1, {2});
    CComponent* pJBottom = b.Add(Connection, JunctionTee, 320, 243, 0);
    CComponent* pScope = b.Add(Instrument, Oscilloscope, 440, 0);
    CComponent* pEarth = b.Add(Connection, Earthing, 363, 290);
    CComponent* pEarthScope1 = b.Add(Connection, Earthing, 403, 50);
    CComponent* pEarthScope2 = b.Add(Connection, Earthing, 478, 50);
    b.Wire(pSquare, 0, pJIn, 0, {{77, 260}, {77, 97}});
    b.Wire(pJIn, 1, pR, 0);
    b.Wire(pJIn, 2, pScope, 0, {{137, 9}});
    b.Wire(pR, 1, pJOut, 1);
    b.Wire(pJOut, 2, pC, 1);
    b.Wire(pJOut, 0, pScope, 2, {{520, 97}, {520, 9}});
    b.Wire(pC, 0, pJBottom, 2);
    b.Wire(pJBottom, 0, pSquare, 1);
    b.Wire(pJBottom, 1, pEarth, 0, {{380, 260}});
    b.Wire(pScope, 1, pEarthScope1, 0, {{420, 25}});
    b.Wire(pScope, 3, pEarthScope2, 0, {{495, 25}});
    pScope->m_pScope->Show(true);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString strFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strFolder);
    struct SExample {
        const char* pszName;
        void (*pfnMake)(CBuilder&);
    } const examples[] = {
        {"divider.kst", MakeDivider},
        {"lamp.kst", MakeLampCircuit},
        {"fuse.kst", MakeFuse},
        {"lamps.kst", MakeLamps},
        {"bell.kst", MakeBell},
        {"transformer.kst", MakeTransformer},
        {"transistor.kst", MakeTransistor},
        {"zener.kst", MakeZener},
        {"amplifier.kst", MakeAmplifier},
        {"capacitor.kst", MakeCapacitor},
        {"inductor.kst", MakeInductor},
        {"ohmmeter.kst", MakeOhmmeter},
        {"parallel.kst", MakeParallel},
        {"switches.kst", MakeSwitches},
        {"led.kst", MakeLed},
        {"squarewave.kst", MakeSquareWave},
    };
    for (const SExample& e : examples) {
        CBuilder builder;
        e.pfnMake(builder);
        if (!builder.Save(strFolder, e.pszName))
            return 1;
    }
    return 0;
}
