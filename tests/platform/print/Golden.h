#pragma once
// Golden files: a text rendering compared with a file checked into
// tests/golden/. With VESTRO_UPDATE_GOLDEN=1 the file is (re)written from the
// actual text instead, and the test passes.

#include <QString>
#include <gtest/gtest.h>

// Empty when equal; otherwise the differing lines, "-" expected, "+" actual.
QString goldenDiff(const QString &expected, const QString &actual);
::testing::AssertionResult matchesGolden(const QString &relativePath, const QString &actual);
