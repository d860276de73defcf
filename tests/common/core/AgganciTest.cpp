// Hooks declare themselves so that the start-up check can name any the
// wiring forgot; a hook that ends takes its declaration with it.

#include "common/core/Agganci.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Agganci, AHookThatEndsLeavesTheRegister)
{
    const QString nome = QStringLiteral("Prova: aggancio di una finestra");
    auto aggancio = std::make_unique<Aggancio<int(int)>>("Prova: aggancio di una finestra");
    EXPECT_TRUE(agganci::Dichiarati().contains(nome));
    EXPECT_TRUE(agganci::NonAssegnati().contains(nome));
    *aggancio = [](int x) { return x + 1; };
    EXPECT_FALSE(agganci::NonAssegnati().contains(nome));
    EXPECT_EQ((*aggancio)(1), 2);

    // Its test read the ended hook's member before: the register must not.
    aggancio.reset();
    EXPECT_FALSE(agganci::Dichiarati().contains(nome));
    EXPECT_FALSE(agganci::NonAssegnati().contains(nome));
}
