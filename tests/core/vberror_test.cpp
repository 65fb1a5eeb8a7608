// Error numbers and the words the host language gives them.
#include "core/vberror.h"

#include <gtest/gtest.h>

#include <utility>

namespace zandle {
namespace {

using Described = std::pair<int, const char *>;

// Pairs error numbers with their texts and expects the same words from errorDescription and from a
// VbError built with the number alone. The Known rows have a text each, while the Unknown rows
// share one general text. The last test passes VbError a text of its own, which then replaces the
// one looked up.
class ErrorDescription : public ::testing::TestWithParam<Described>
{
};

TEST_P(ErrorDescription, WordedAsTheHostLanguage)
{
    const auto &[number, words] = GetParam();
    EXPECT_EQ(errorDescription(number), words);
    const VbError error(number);
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.description(), words);
    // what() gives a C string, so the characters have to be compared; EXPECT_EQ would compare two
    // addresses.
    EXPECT_STREQ(error.what(), words);
}

// The texts must match letter for letter, including the full stop that only 32755 carries. The
// numbers have gaps, so a text has to be found by its number and not by its position.
INSTANTIATE_TEST_SUITE_P(
    Known, ErrorDescription,
    ::testing::Values(Described{5, "Invalid procedure call"}, Described{6, "Overflow"},
                      Described{7, "Out of memory"}, Described{9, "Subscript out of range"},
                      Described{11, "Division by zero"}, Described{13, "Type mismatch"},
                      Described{51, "Internal error"}, Described{52, "Bad file name or number"},
                      Described{53, "File not found"}, Described{54, "Bad file mode"},
                      Described{55, "File already open"}, Described{57, "Device I/O error"},
                      Described{58, "File already exists"}, Described{61, "Disk full"},
                      Described{62, "Input past end of file"}, Described{67, "Too many files"},
                      Described{68, "Device unavailable"}, Described{70, "Permission denied"},
                      Described{71, "Disk not ready"}, Described{75, "Path/File access error"},
                      Described{76, "Path not found"},
                      Described{91, "Object variable or With block variable not set"},
                      Described{94, "Invalid use of Null"},
                      Described{380, "Invalid property value"},
                      Described{438, "Object doesn't support this property or method"},
                      Described{482, "Printer error"}, Described{32755, "Cancel was selected."}));

// Zero, a negative number, the gap between 7 and 9, the wide gap above 482 and the number just
// past 32755 all get the general text rather than a neighbour's.
INSTANTIATE_TEST_SUITE_P(
    Unknown, ErrorDescription,
    ::testing::Values(Described{0, "Application-defined or object-defined error"},
                      Described{-5, "Application-defined or object-defined error"},
                      Described{8, "Application-defined or object-defined error"},
                      Described{1000, "Application-defined or object-defined error"},
                      Described{32756, "Application-defined or object-defined error"}));

TEST(VbError, KeepsAnOwnDescription)
{
    // The number is still 53, but the given text wins over "File not found".
    const VbError error(err::fileNotFound, "code.dat is missing");
    EXPECT_EQ(error.number(), 53);
    EXPECT_EQ(error.description(), "code.dat is missing");
}

} // namespace
} // namespace zandle
