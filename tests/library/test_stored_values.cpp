/*
 * Checks the stored-value helpers and the palette tables. TruncState turns any float into a state,
 * truncating toward zero. IsNoValue and IsTruncNoValue recognise the kNoValue marker in its two
 * forms. KindForCommand, PaletteName and CommandForKind map palette commands to kinds and back
 * again.
 */
#include "ComponentKinds.h"
#include "StoredValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Stored states read back the same from any bits: NaN is state 0 everywhere, and huge values
// saturate rather than overflow.
TEST(StoredValues, StatesTruncateSafely) {
    const struct {
        float f;
        int nState;
    } cases[] = {
        {2.1f, 2},
        {0.1f, 0},
        {-0.9f, 0},
        {-6789.0f, -6789},
        {std::nanf(""), 0},
        {1e30f, 2000000000},
        {-1e30f, -2000000000},
        {std::numeric_limits<float>::infinity(), 2000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncState(c.f), c.nState) << c.f;
}

// The close form (within 0.01) and the truncated form (-6790 < v <= -6789) of the marker.
TEST(StoredValues, NoValueInItsTwoForms) {
    const struct {
        float f;
        bool bClose;
        bool bTruncated;
    } cases[] = {
        {kNoValue, true, true},        {-6789.005f, true, true},
        {-6788.995f, true, false},     {-6789.5f, false, true},
        {-6788.5f, false, false},      {0.0f, false, false},
        {std::nanf(""), false, false}, {-std::numeric_limits<float>::infinity(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNoValue(c.f), c.bClose) << c.f;
        EXPECT_EQ(IsTruncNoValue(c.f), c.bTruncated) << c.f;
    }
}

// Commands 130..204 place the kinds in palette order; each kind maps back to its command.
TEST(ComponentKinds, CommandsMapToKindsAndBack) {
    const struct {
        int nId, nType, nSubType;
        const char* pszName;
    } cases[] = {
        {130, Kind::Instrument, Kind::Ammeter, "Ammeter"},
        {134, Kind::Instrument, Kind::Oscilloscope, "Oscilloscope"},
        {154, Kind::Connection, Kind::SwitchSpst, "Switch (SPST)"},
        {158, Kind::Connection, Kind::SwitchHidden, ""},
        {166, Kind::Connection, Kind::Earthing, "Earthing"},
        {194, Kind::Diode, Kind::Zener, "Zener"},
        {202, Kind::Source, Kind::Aerial, "Aerial, antenna"},
        {203, Kind::Amplifier, Kind::OpAmp, "Amplifier"},
        {204, Kind::Text, 0, "Text"},
    };
    for (const auto& c : cases) {
        int nType = -1, nSubType = -1;
        ASSERT_TRUE(KindForCommand(c.nId, &nType, &nSubType)) << c.nId;
        EXPECT_EQ(nType, c.nType) << c.nId;
        EXPECT_EQ(nSubType, c.nSubType) << c.nId;
        EXPECT_STREQ(PaletteName(c.nId), c.pszName);
        EXPECT_EQ(CommandForKind(c.nType, c.nSubType), c.nId);
    }
    int nType = 0, nSubType = 0;
    // Commands just outside 130 to 204 are refused. CommandForKind answers 0 for a kind that has
    // no command.
    EXPECT_FALSE(KindForCommand(129, &nType, &nSubType));
    EXPECT_FALSE(KindForCommand(205, &nType, &nSubType));
    EXPECT_EQ(CommandForKind(Kind::Connection, 14), 0);
    EXPECT_EQ(CommandForKind(0, 0), 0);
}
