#include "PropertyDialogs.h"

#include "ComponentKinds.h"

bool HasPropertyDialog(int nType, int nSubType) {
    switch (nType) {
    case Kind::Instrument:
        return nSubType != Kind::Galvanometer;
    case Kind::Connection:
    case Kind::Amplifier:
        return false;
    case Kind::Diode:
        return nSubType == Kind::Zener;
    default:
        return true;
    }
}
