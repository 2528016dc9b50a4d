#include "ComponentInfo.h"
#include "PropertyDialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

// A double click on the galvanometer, any switch, plug, junction or earth, a diode other than
// the Zener, or the amplifier opens nothing; every other kind of the catalogue has a dialog.
TEST(PropertyDialogs, EveryCatalogueKindOpensItsDialogOrNone) {
    std::set<std::pair<int, int>> without = {{1, 4}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {11, 1}};
    for (int s = 1; s <= 13; ++s)
        without.insert({4, s});
    int nKinds = 0;
    for (int t = 0; t <= 12; ++t)
        for (int s = 0; s <= 20; ++s) {
            if (!FindInfo(t, s))
                continue;
            ++nKinds;
            const bool bNone = without.erase({t, s}) > 0;
            EXPECT_EQ(HasPropertyDialog(t, s), !bNone) << t << "," << s;
        }
    EXPECT_EQ(nKinds, 74);
    EXPECT_TRUE(without.empty()); // every listed kind is in the catalogue
}
