#pragma once

#include "ComponentKinds.h"

// First picture id of the block that shows a kind in state (or range) s. Kinds without
// states keep their first picture. Shared by the library's generator and the workbench.
inline int PictureBlockForState(int nType, int nSubType, int nFirstId, int s) {
    // A state no picture has still gives an id, one the library does not hold.
    if (s < -1000000 || s > 1000000)
        s = 1000000;
    using namespace Kind;
    switch (nType) {
    case Instrument:
        switch (nSubType) {
        case Ammeter:
            return 347 - 4 * s;
        case Voltmeter:
            return 4 * (82 - s);
        case Ohmmeter:
            return 351 + 2 * s;
        }
        break;
    case Resistor:
        switch (nSubType) {
        case FilamentLamp:
            return 409 + 2 * s;
        case NeonLamp:
            return 437 + 2 * s;
        case SignalLamp:
            return 417 + 2 * s;
        case FluorescentTube:
            return 443 + 2 * s;
        case Fuse:
            return (s == 0 || s == 1) ? 425 : 427;
        case CircuitBreaker:
            return (s == 0 || s == 1) ? 429 : 431;
        case Bell:
            return 433 + 2 * s;
        }
        break;
    case Connection:
        switch (nSubType) {
        case SwitchSpst:
            return 377 + 2 * s;
        case SwitchSpdt:
            return 381 + 4 * s;
        case SwitchDpst:
            return 389 + 2 * s;
        case SwitchDpdt:
            return 393 + 2 * s;
        case PushButtonNo:
            return 398 + 2 * s;
        case PushButtonNc:
            return 402 + 2 * s;
        case PlugAndSocket:
            return 407 + s;
        }
        break;
    default:
        break;
    }
    return nFirstId;
}
