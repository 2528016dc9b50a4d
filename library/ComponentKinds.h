#pragma once

// Every component kind by name, the questions the workbench asks of a kind, and the
// Components menu commands 130..204 that place them. The catalogue keys its records by
// (type, subtype); nothing else in the program spells such a pair as numbers.

namespace Kind {

enum EType : int {
    Instrument = 1,
    Supply = 2,
    Resistor = 3, // resistors and appliances
    Connection = 4,
    Transformer = 5,
    Transistor = 6,
    Capacitor = 7,
    Diode = 8,
    Inductor = 9,
    Source = 10,
    Amplifier = 11,
    Text = 12, // free text: no catalogue record, no picture
};

enum EInstrument : int { Ammeter = 1, Voltmeter, Ohmmeter, Galvanometer, Oscilloscope };
enum ESupply : int { Battery = 1, DcPower, PowerSupply };
enum EResistor : int {
    FixedResistor = 1,
    Rheostat,
    Thermistor,
    PhotoCell,
    Potentiometer,
    FilamentLamp,
    NeonLamp,
    SignalLamp,
    FluorescentTube,
    Fuse,
    CircuitBreaker,
    Bell,
    Motor,
    Speaker,
    Microphone,
    Earphone,
};
enum EConnection : int {
    SwitchSpst = 1,
    SwitchSpdt,
    SwitchDpst,
    SwitchDpdt,
    SwitchHidden, // a record without picture or menu entry
    PushButtonNo,
    PushButtonNc,
    JunctionSeven, // a record without picture or menu entry: seven terminals joined
    PlugAndSocket,
    JunctionTee,
    JunctionFork,
    JunctionCross,
    Earthing,
};
enum ETransformer : int {
    AirCore = 1,
    AirCoreInPhase,
    AirCoreOutOfPhase,
    IronCore,
    IronCoreInPhase,
    IronCoreOutOfPhase,
    FerriteCore,
    FerriteCoreInPhase,
    FerriteCoreOutOfPhase,
};
enum ETransistor : int { Npn = 1, Pnp, JfetN, JfetP, DMosfetN, DMosfetP, EMosfetN, EMosfetP };
enum ECapacitor : int {
    Electrolytic = 1,
    ElectrolyticPolarized,
    NonElectrolytic,
    NonElectrolyticVariable,
    Preset,
    VariableCapacitor,
};
enum EDiode : int { Led = 1, Photodiode, Rectifier, Varactor, Zener };
enum EInductor : int { AirCoreCoil = 1, IronCoreCoil, FerriteCoreCoil, VariableCoil };
enum ESource : int { Sine = 1, Square, Triangle, Aerial };
enum EAmplifier : int { OpAmp = 1 };

} // namespace Kind

constexpr bool IsKind(int nType, int nSubType, Kind::EType type, int nWanted) {
    return nType == type && nSubType == nWanted;
}
constexpr bool IsInstrument(int nType) {
    return nType == Kind::Instrument;
}
// Meters show a reading above their picture; the oscilloscope is the other instrument.
constexpr bool IsMeter(int nType, int nSubType) {
    return nType == Kind::Instrument && nSubType >= Kind::Ammeter && nSubType <= Kind::Galvanometer;
}
// Meters whose range picks their picture: ammeter, voltmeter and ohmmeter.
constexpr bool HasMeterRange(int nType, int nSubType) {
    return nType == Kind::Instrument && nSubType >= Kind::Ammeter && nSubType <= Kind::Ohmmeter;
}
constexpr bool IsOscilloscope(int nType, int nSubType) {
    return IsKind(nType, nSubType, Kind::Instrument, Kind::Oscilloscope);
}
constexpr bool IsLamp(int nType, int nSubType) {
    return nType == Kind::Resistor && nSubType >= Kind::FilamentLamp &&
           nSubType <= Kind::FluorescentTube;
}
// The fuse and the circuit breaker: both blow (or trip) above their current.
constexpr bool IsFuse(int nType, int nSubType) {
    return nType == Kind::Resistor && (nSubType == Kind::Fuse || nSubType == Kind::CircuitBreaker);
}
constexpr bool IsLampOrFuse(int nType, int nSubType) {
    return IsLamp(nType, nSubType) || IsFuse(nType, nSubType);
}
constexpr bool IsBell(int nType, int nSubType) {
    return IsKind(nType, nSubType, Kind::Resistor, Kind::Bell);
}
// Lamps, fuses and the bell: appliances whose state the run shows.
constexpr bool IsIndicator(int nType, int nSubType) {
    return IsLampOrFuse(nType, nSubType) || IsBell(nType, nSubType);
}
constexpr bool IsConnection(int nType) {
    return nType == Kind::Connection;
}
// Switches, push buttons and the plug: connections with a position a click flips.
constexpr bool IsSwitch(int nType, int nSubType) {
    return nType == Kind::Connection && nSubType <= Kind::PlugAndSocket;
}
constexpr bool IsEarthing(int nType, int nSubType) {
    return IsKind(nType, nSubType, Kind::Connection, Kind::Earthing);
}
constexpr bool IsText(int nType) {
    return nType == Kind::Text;
}

// The Components menu: command ids 130..204, one block per type in subtype order, with the
// palette name of each kind. 204 places a text item.
namespace Cmd {
inline constexpr int FirstKind = 130;
inline constexpr int LastKind = 204;
inline constexpr int TextKind = 204;
} // namespace Cmd

struct SKindCommand {
    int nFirst;
    int nLast;
    Kind::EType type;
};
inline constexpr SKindCommand kKindCommands[] = {
    {130, 134, Kind::Instrument}, {135, 137, Kind::Supply},      {138, 153, Kind::Resistor},
    {154, 166, Kind::Connection}, {167, 175, Kind::Transformer}, {176, 183, Kind::Transistor},
    {184, 189, Kind::Capacitor},  {190, 194, Kind::Diode},       {195, 198, Kind::Inductor},
    {199, 202, Kind::Source},     {203, 203, Kind::Amplifier},   {204, 204, Kind::Text},
};

// The kind a command places; false outside 130..204. Text is (12, 0).
constexpr bool KindForCommand(int nCommandId, int* pnType, int* pnSubType) {
    for (const SKindCommand& b : kKindCommands)
        if (nCommandId >= b.nFirst && nCommandId <= b.nLast) {
            *pnType = b.type;
            *pnSubType = b.type == Kind::Text ? 0 : nCommandId - b.nFirst + 1;
            return true;
        }
    return false;
}

// The command that places a kind, or 0 when no command does.
constexpr int CommandForKind(int nType, int nSubType) {
    for (const SKindCommand& b : kKindCommands)
        if (b.type == nType)
            return nType == Kind::Text                                   ? b.nFirst
                   : nSubType >= 1 && nSubType <= b.nLast - b.nFirst + 1 ? b.nFirst + nSubType - 1
                                                                         : 0;
    return 0;
}

// The palette name of the kind each command places, from 130 on.
inline constexpr const char* kPaletteNames[] = {
    "Ammeter",
    "Voltmeter",
    "Ohmmeter",
    "Galvanometer",
    "Oscilloscope",
    "Batteries",
    "DC Power",
    "Power supply",
    "Fixed resistor",
    "Rheostat",
    "Thermistor",
    "Photo cell",
    "Potentiometer",
    "Filament lamp",
    "Neon lamp",
    "Signal lamp",
    "Fluorescent tube",
    "Fuse",
    "Circuit breaker",
    "Bell",
    "Motor",
    "Speaker",
    "Microphone",
    "Earphone",
    "Switch (SPST)",
    "Switch (SPDT)",
    "Switch (DPST)",
    "Switch (DPDT)",
    "",
    "Switch (NOPB)",
    "Switch (NCPB)",
    "",
    "Plug and socket",
    "Junction",
    "Junction",
    "Junction",
    "Earthing",
    "Air-core",
    "Air-core (in phase)",
    "Air-core (out of phase)",
    "Iron-core",
    "Iron-core (in phase)",
    "Iron-core (out of phase)",
    "Ferrite-core",
    "Ferrite-core (in phase)",
    "Ferrite-core (out of phase)",
    "Bipolar NPN",
    "Bipolar PNP",
    "JFET N-channel",
    "JFET P-channel",
    "D-MOSFET N-channel",
    "D-MOSFET P-channel",
    "E-MOSFET N-channel",
    "E-MOSFET P-channel",
    "Electrolytic",
    "Electrolytic polarized",
    "Non-electrolytic",
    "Non-electrolytic variable",
    "Preset",
    "Variable",
    "LED",
    "Photodiode",
    "Rectifier",
    "Varactor",
    "Zener",
    "Air-core",
    "Iron-core",
    "Ferrite-core",
    "Variable",
    "Sine wave",
    "Square wave",
    "Triangular wave",
    "Aerial, antenna",
    "Amplifier",
    "Text",
};
static_assert(sizeof kPaletteNames / sizeof kPaletteNames[0] == Cmd::LastKind - Cmd::FirstKind + 1);

// The palette name of the kind a command places ("Ammeter", ..., "Text"); empty for the
// two kinds that have no palette entry and outside 130..204.
constexpr const char* PaletteName(int nCommandId) {
    return nCommandId < Cmd::FirstKind || nCommandId > Cmd::LastKind
               ? ""
               : kPaletteNames[nCommandId - Cmd::FirstKind];
}
