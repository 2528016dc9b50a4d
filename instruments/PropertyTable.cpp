// The property dialogs of the component kinds, one row each: title, fields with the value
// each shows and its unit, and the check; then the kinds that open them.
#include "ComponentKinds.h"
#include "PropertyDialogs.h"
#include "ScopePropDlg.h"

namespace {

using F = SFieldDesc;

// This is the message for dialogs whose check refuses any numeric field not greater than 0. The
// transistor, transformer and aerial dialogs use their own wording for the same check.
constexpr const char* kPositive = "Please input a positive number";

// The resistance is m_fValue[0], shown and stored as it is. The Bell..Earphone row reuses this
// dialog.
constexpr F kResistorFields[] = {{.kind = F::Float,
                                  .nId = 1001,
                                  .szCaption = "Resistance :",
                                  .szUnit = "Ohm",
                                  .bind = F::Value,
                                  .nValue = 0}};
// The capacitance in m_fValue[0] is exchanged unchanged and must be greater than 0.
constexpr F kCapacitorFields[] = {{.kind = F::Float,
                                   .nId = 1002,
                                   .szCaption = "Capacitance :",
                                   .szUnit = "uF",
                                   .bind = F::Value,
                                   .nValue = 0}};
// The inductance in m_fValue[0] is exchanged unchanged and must be greater than 0.
constexpr F kInductorFields[] = {{.kind = F::Float,
                                  .nId = 1003,
                                  .szCaption = "Inductance :",
                                  .szUnit = "mH",
                                  .bind = F::Value,
                                  .nValue = 0}};
// The voltage is m_fValue[0], and the shared check refuses 0 or a negative value.
constexpr F kBatteryFields[] = {{.kind = F::Float,
                                 .nId = 1027,
                                 .szCaption = "Battery :",
                                 .szUnit = "V",
                                 .bind = F::Value,
                                 .nValue = 0}};
// The field shows m_fValue[1] / m_fValue[0] and stores the product back: with m_fValue[0] = 5, a
// stored 10 shows 2 A and an entered 3 stores 15. Control ids only need to be unique within one
// dialog, which is why 1014 appears again in other dialogs.
constexpr F kFuseFields[] = {{.kind = F::Float,
                              .nId = 1014,
                              .szCaption = "&Max Current :",
                              .szUnit = "A",
                              .bind = F::PerResistance,
                              .nValue = 1}};
// The rated power is m_fValue[0] and the rated voltage is m_fValue[1]. Both must be greater than 0
// before either is stored.
constexpr F kLampFields[] = {{.kind = F::Float,
                              .nId = 218,
                              .szCaption = "Rated Power :",
                              .szUnit = "W",
                              .bind = F::Value,
                              .nValue = 0},
                             {.kind = F::Float,
                              .nId = 1030,
                              .szCaption = "Rated Vol :",
                              .szUnit = "V",
                              .bind = F::Value,
                              .nValue = 1}};
// The peak voltage is m_fValue[0] and the frequency is m_fValue[1]. Both are exchanged unchanged.
constexpr F kPowerSupplyFields[] = {{.kind = F::Float,
                                     .nId = 1014,
                                     .szCaption = "Peak =",
                                     .szUnit = "V",
                                     .bind = F::Value,
                                     .nValue = 0},
                                    {.kind = F::Float,
                                     .nId = 1015,
                                     .szCaption = "Freq. =",
                                     .szUnit = "Hz",
                                     .bind = F::Value,
                                     .nValue = 1}};
// Sine, square and triangular generators.
constexpr F kSignalFields[] = {{.kind = F::Float,
                                .nId = 1018,
                                .szCaption = "&Peak :",
                                .szUnit = "V",
                                .bind = F::Value,
                                .nValue = 0},
                               {.kind = F::Float,
                                .nId = 1017,
                                .szCaption = "&Freq. :",
                                .szUnit = "Hz",
                                .bind = F::Value,
                                .nValue = 1}};
// Turn counts are exchanged as whole numbers: a stored 120.7 fills as 120 and is stored back as
// 120.0. The 1..32000 range is enforced by the field when the dialog is accepted.
constexpr F kTransformerFields[] = {{.kind = F::UInt,
                                     .nId = 1009,
                                     .szCaption = "N1 :",
                                     .nMin = 1,
                                     .nMax = 32000,
                                     .bind = F::Count,
                                     .nValue = 0},
                                    {.kind = F::UInt,
                                     .nId = 1010,
                                     .szCaption = "N2 :",
                                     .nMin = 1,
                                     .nMax = 32000,
                                     .bind = F::Count,
                                     .nValue = 1}};

// The stored choice is the position in this array, not the control id: "m A" is index 1 and is
// stored as 1.1 in m_fValue[0].
constexpr SRadioDesc kAmmeterRanges[] = {{1004, "u A"}, {1005, "m A"}, {1006, "A"}};
constexpr F kAmmeterFields[] = {{.kind = F::Radio,
                                 .szCaption = "Type ",
                                 .radios = kAmmeterRanges,
                                 .bind = F::Choice,
                                 .nValue = 0}};
// As with the ammeter, the position gives the range: "u V" is 0, "m V" is 1 and "V" is 2.
constexpr SRadioDesc kVoltmeterRanges[] = {{1019, "u V"}, {1020, "m V"}, {1021, "V"}};
constexpr F kVoltmeterFields[] = {{.kind = F::Radio,
                                   .szCaption = " Type ",
                                   .radios = kVoltmeterRanges,
                                   .bind = F::Choice,
                                   .nValue = 0}};
// "ohm", "kiloohm" and "megaohm" are stored as 0.1, 1.1 and 2.1.
constexpr SRadioDesc kOhmmeterRanges[] = {{1022, "ohm"}, {1023, "kiloohm"}, {1024, "megaohm"}};
constexpr F kOhmmeterFields[] = {{.kind = F::Radio,
                                  .szCaption = " Type ",
                                  .radios = kOhmmeterRanges,
                                  .bind = F::Choice,
                                  .nValue = 0}};

// The material choice is shown first but is stored in m_fValue[1], where Si is index 0 and Ge is
// index 1.
constexpr SRadioDesc kMaterials[] = {{1015, "Si"}, {1016, "Ge"}};
constexpr F kTransistorFields[] = {
    {.kind = F::Radio,
     .szCaption = " Material ",
     .radios = kMaterials,
     .bind = F::Choice,
     .nValue = 1},
    {.kind = F::Float, .nId = 1014, .szCaption = "Beta :", .bind = F::Value, .nValue = 0}};

// The Zener models in the netlist's order; "10  V" has two blanks.
constexpr SRadioDesc kZenerVoltages[] = {{1031, "3.6 V"}, {1032, "3.9 V"}, {1033, "4.3 V"},
                                         {1035, "4.7 V"}, {1036, "5.1 V"}, {1037, "6.2 V"},
                                         {1038, "7.5 V"}, {1039, "8.2 V"}, {1040, "10  V"}};
// The stored value is the position in kZenerVoltages, not the id: "4.7 V" has id 1035 and is
// stored as 3.1.
constexpr F kZenerFields[] = {{.kind = F::Radio,
                               .szCaption = " Reverse Vol.",
                               .radios = kZenerVoltages,
                               .bind = F::Choice,
                               .nValue = 0}};

// In Qt captions an ampersand marks the following letter as the keyboard shortcut.
constexpr SRadioDesc kWaves[] = {{1031, "&Sine"}, {1032, "S&quare"}, {1033, "&Triangle"}};
// The wave choice is m_fValue[0], the peak in millivolts is m_fValue[1] and the frequency is
// m_fValue[2]. The check looks only at the two numbers, because radio fields are skipped by
// PassesCheck.
constexpr F kAerialFields[] = {{.kind = F::Radio,
                                .szCaption = " Signal Type ",
                                .radios = kWaves,
                                .bind = F::Choice,
                                .nValue = 0},
                               {.kind = F::Float,
                                .nId = 1018,
                                .szCaption = "&Peak :",
                                .szUnit = "mV",
                                .bind = F::Value,
                                .nValue = 1},
                               {.kind = F::Float,
                                .nId = 1017,
                                .szCaption = "&Freq. :",
                                .szUnit = "Hz",
                                .bind = F::Value,
                                .nValue = 2}};

// The initializers are positional: class name, resource id, title, fields, then the check message.
// Omitting the message means no check.
constexpr SDialogDesc kResistorDlg{"CResistorDlg", 9, "Resistance Property", kResistorFields,
                                   kPositive};
constexpr SDialogDesc kCapacitorDlg{"CCapacitorDlg", 229, "Capacitor Properties", kCapacitorFields,
                                    kPositive};
constexpr SDialogDesc kInductorDlg{"CInductorDlg", 230, "Inductor Properties", kInductorFields,
                                   kPositive};
// Ammeter, voltmeter and ohmmeter have no check and are range-only. They store a choice only when
// it differs from the stored one, and then return PictureChanged.
constexpr SDialogDesc kAmmeterDlg{"CAmmeterDlg",  231,     "Ammeter Properties",
                                  kAmmeterFields, nullptr, true};
// The transformer's message speaks of a coupling its dialog does not show.
constexpr SDialogDesc kTransformerDlg{
    "CTransformerDlg", 232, "Transformer Properties", kTransformerFields,
    "Please input positive number\n and Mutual should be in (0,1)"};
// Only the beta field is tested by this check, since the material is a radio choice.
constexpr SDialogDesc kTransistorDlg{"CTransistorDlg", 233, "Transistor Properties",
                                     kTransistorFields, "Please input positive number"};
// Sine, triangle and square dialogs share kSignalFields and differ only in class name, resource
// and title.
constexpr SDialogDesc kSineDlg{"CSineDlg", 234, "Sine Signal Properties", kSignalFields, kPositive};
constexpr SDialogDesc kTriangleDlg{"CTriangleDlg", 235, "Triangular Signal Properties",
                                   kSignalFields, kPositive};
constexpr SDialogDesc kVoltmeterDlg{"CVoltmeterDlg",  236,     "Voltmeter Properties",
                                    kVoltmeterFields, nullptr, true};
constexpr SDialogDesc kOhmmeterDlg{"COhmmeterDlg",  237,     "Ohmmeter Properties",
                                   kOhmmeterFields, nullptr, true};
// The Zener dialog has no check and is not range-only. Every accepted choice is stored, even an
// unchanged one, and marks the document modified.
constexpr SDialogDesc kZenerDlg{"CZenerDlg", 239, "Zener Diode Properties", kZenerFields};
constexpr SDialogDesc kBatteryDlg{"CBatteryDlg", 240, "Battery Properties", kBatteryFields,
                                  kPositive};
// Both lamp values fall under the shared positive check.
constexpr SDialogDesc kLampDlg{"CLampDlg", 879, "Lamp Properties", kLampFields, kPositive};
// Only the aerial's peak and frequency must be greater than 0.
constexpr SDialogDesc kAerialDlg{"CAerialDlg", 880, "Aerial Properties", kAerialFields,
                                 "Please input positive numbers"};
constexpr SDialogDesc kSquareDlg{"CSquareDlg", 881, "Square Signal Properties", kSignalFields,
                                 kPositive};
// The fuse check tests the shown current, not the stored product.
constexpr SDialogDesc kFuseDlg{"CFuseDlg", 884, "Fuse Properties", kFuseFields, kPositive};
// The power supply's peak and frequency both fall under the shared check.
constexpr SDialogDesc kPowerSupplyDlg{"CPowerSupplyDlg", 888, "Power Supply Property",
                                      kPowerSupplyFields, kPositive};
// The oscilloscope's dialog edits its display window (ScopePropDlg).
constexpr SDialogDesc kScopePropDlg{"CScopePropDlg", 892, "Oscillator Properties", {}};

using namespace Kind;

// Subtype ranges such as Battery..DcPower cover every Kind value between their ends. Kinds with no
// row get no dialog. The oscilloscope row is the only one with an editor of its own; its
// description has no fields, so without the editor it would count as no dialog.
constexpr SKindDialog kKindDialogs[] = {
    {Instrument, Ammeter, Ammeter, &kAmmeterDlg},
    {Instrument, Voltmeter, Voltmeter, &kVoltmeterDlg},
    {Instrument, Ohmmeter, Ohmmeter, &kOhmmeterDlg},
    {Instrument, Oscilloscope, Oscilloscope, &kScopePropDlg, &EditScopeProperties},
    {Supply, Battery, DcPower, &kBatteryDlg},
    {Supply, PowerSupply, PowerSupply, &kPowerSupplyDlg},
    {Resistor, FixedResistor, Potentiometer, &kResistorDlg},
    {Resistor, FilamentLamp, FluorescentTube, &kLampDlg},
    {Resistor, Fuse, CircuitBreaker, &kFuseDlg},
    {Resistor, Bell, Earphone, &kResistorDlg},
    {Transformer, AirCore, FerriteCoreOutOfPhase, &kTransformerDlg},
    {Transistor, Npn, EMosfetP, &kTransistorDlg},
    {Capacitor, Electrolytic, VariableCapacitor, &kCapacitorDlg},
    {Diode, Zener, Zener, &kZenerDlg},
    {Inductor, AirCoreCoil, VariableCoil, &kInductorDlg},
    {Source, Sine, Sine, &kSineDlg},
    {Source, Square, Square, &kSquareDlg},
    {Source, Triangle, Triangle, &kTriangleDlg},
    {Source, Aerial, Aerial, &kAerialDlg},
};

} // namespace

// The span views a table with static storage, so row pointers returned by FindKindDialog stay
// valid for the whole run.
std::span<const SKindDialog> KindDialogs() {
    return kKindDialogs;
}
