// The reference files: SZDD and plain data, their records, and the files that cannot serve.
#include "libraries/references/reference_file.h"
#include "libraries/references/szdd.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace zandle::libraries;
using zandle::testing::TempFolder;

// Checks the record layouts, the SZDD expansion and the reading of records against small fixture
// files. fileBytes loads raw bytes for expandSzdd, while constants3 and declarations2 lower the
// record count of the real layouts so that ReferenceFile accepts fixtures of three and two
// records. The last test uses the full layouts on a temporary folder, where a missing, damaged or
// short file has to raise a ReferenceError.
const std::filesystem::path fixtures = ZANDLE_REFERENCE_FIXTURES;

// A file that cannot be opened gives an empty string and no failure here, so a missing fixture
// shows only in the caller's checks.
std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The layouts of the real files with the record counts of the fixtures.
ReferenceLayout constants3()
{
    // This is a copy, so lowering the count does not touch the layout that layoutOf returns to
    // others.
    ReferenceLayout layout = layoutOf(ReferenceKind::Constants);
    layout.recordsUsed = 3;
    return layout;
}

ReferenceLayout declarations2()
{
    ReferenceLayout layout = layoutOf(ReferenceKind::Declarations);
    layout.recordsUsed = 2;
    return layout;
}

TEST(ReferenceLayouts, AreTheThreeFilesOfTheProgramFolder)
{
    struct Row
    {
        ReferenceKind kind;
        const char *file;
        int length, used, nameWidth, listWidth;
    } rows[] = {{ReferenceKind::Declarations, "32bitapi.00_", 528, 1519, 35, 35},
                {ReferenceKind::Constants, "32bitconst.00_", 300, 6278, 50, 50},
                {ReferenceKind::Structures, "32bittypes.00_", 562, 412, 50, 50}};
    for (const Row &row : rows) {
        const ReferenceLayout &layout = layoutOf(row.kind);
        EXPECT_STREQ(layout.fileName, row.file);
        EXPECT_EQ(layout.recordLength, row.length);
        EXPECT_EQ(layout.recordsUsed, row.used);
        EXPECT_EQ(layout.nameWidth, row.nameWidth);
        EXPECT_EQ(layout.listNameWidth, row.listWidth);
    }
    // The text takes what the name leaves of a record: 528 - 35 = 493 and 562 - 50 = 512.
    EXPECT_EQ(layoutOf(ReferenceKind::Declarations).textWidth(), 493);
    EXPECT_EQ(layoutOf(ReferenceKind::Structures).textWidth(), 512);
}

TEST(Szdd, ExpandsToTheSameBytesAsThePlainFile)
{
    for (const char *name : {"constants3", "declarations2"}) {
        const std::string compressed = fileBytes(fixtures / (std::string(name) + ".00_"));
        ASSERT_TRUE(hasSzddSignature(compressed)) << name;
        const Expansion expansion = expandSzdd(compressed);
        ASSERT_TRUE(expansion.ok) << name << ": " << expansion.error;
        EXPECT_EQ(expansion.bytes, fileBytes(fixtures / (std::string(name) + ".dat"))) << name;
    }
}

TEST(Szdd, BytesWithoutTheSignatureAreTheDataAsTheyAre)
{
    // "SZDD" alone is too short to count as a signature and comes back as data. The length 7 is
    // passed because the string holds a zero byte, at which a plain literal would end.
    for (const std::string &bytes :
         {std::string(), std::string("SZDD"), std::string("plain\0x", 7)}) {
        const Expansion expansion = expandSzdd(bytes);
        ASSERT_TRUE(expansion.ok);
        EXPECT_EQ(expansion.bytes, bytes);
    }
}

TEST(Szdd, ADamagedFileGivesNoData)
{
    const std::string whole = fileBytes(fixtures / "constants3.00_");
    // Even the shortest cut must still be recognised as SZDD, since bytes without the signature
    // would come back with ok set. The cast gives the list a single element type, which a braced
    // list in a for loop needs.
    for (std::size_t cut : {8u, 13u, 40u, static_cast<unsigned>(whole.size() - 1)}) {
        const Expansion expansion = expandSzdd(whole.substr(0, cut));
        EXPECT_FALSE(expansion.ok) << cut;
        EXPECT_TRUE(expansion.bytes.empty()) << cut;
        EXPECT_EQ(expansion.error, "it is damaged") << cut;
    }
    // A header that announces more than may be held.
    std::string huge = whole;
    // Bytes 10 to 13 of an SZDD header are the expanded length, low byte first. 0x7F in byte 13
    // alone announces at least 0x7F000000 bytes, about 2 GB.
    huge[10] = '\x7F';
    huge[13] = '\x7F';
    EXPECT_FALSE(expandSzdd(huge).ok);
}

TEST(ReferenceRecords, ListNamesAndTextsFromSzddAndPlainFiles)
{
    // The compressed and the plain fixture have to give the same entries through the same calls.
    for (const char *file : {"constants3.00_", "constants3.dat"}) {
        const ReferenceFile constants(fixtures / file, constants3());
        const std::vector<ReferenceEntry> names = constants.listNames();
        ASSERT_EQ(names.size(), 3u) << file;
        // Listed names keep their padding up to the list width of 50, so the expected text is
        // padded too.
        EXPECT_EQ(names[0].name, QStringLiteral("WM_PAINT").leftJustified(50)) << file;
        EXPECT_EQ(names[0].recordNumber, 1);
        // The blanks around a name do not count.
        EXPECT_EQ(names[1].name, QStringLiteral("MB_ICONSTOP").leftJustified(50));
        // The width counts decoded characters, so an accented letter takes one place like any
        // other.
        EXPECT_EQ(names[2].name, QStringLiteral("Café_Größe").leftJustified(50));
        EXPECT_EQ(names[2].recordNumber, 3);
        // Trailing blanks go; line ends inside the text stay.
        EXPECT_EQ(constants.entryText(1), QStringLiteral("Const WM_PAINT = &HF"));
        EXPECT_EQ(constants.entryText(2), QStringLiteral("Const MB_ICONSTOP = &H10&"));
        EXPECT_EQ(constants.entryText(3),
                  QStringLiteral("Const Café_Größe = 1 ' é\r\nsecond line"));
    }
}

TEST(ReferenceRecords, ADeclarationNameTakesTheFirstFiftyCharactersCutToThirtyFive)
{
    const ReferenceFile declarations(fixtures / "declarations2.00_", declarations2());
    const std::vector<ReferenceEntry> names = declarations.listNames();
    ASSERT_EQ(names.size(), 2u);
    // 34 name characters and the blank before the text.
    EXPECT_EQ(names[0].name, QStringLiteral("GetWindowTextLengthAAAAAAAAAAAAAAA "));
    // Exactly 35: listed in full, nothing of the text after it.
    EXPECT_EQ(names[1].name, QString(35, u'A'));
    // The text is found by record number and not by name: record 2 is listed as 35 letters A and
    // still holds the declaration of Sleep.
    EXPECT_EQ(declarations.entryText(2),
              QStringLiteral("Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)"));
}

TEST(ReferenceRecords, AFileThatCannotServeNamesItselfInOneNotice)
{
    TempFolder folder;
    std::filesystem::copy_file(fixtures / "damaged.00_", folder / "32bitconst.00_");
    // Read as structures, the three records of 300 bytes make 900 bytes, which hold one whole
    // record of 562. That is the "1 of the 412" expected below. Nothing is copied as 32bitapi.00_,
    // which gives the missing file.
    std::filesystem::copy_file(fixtures / "constants3.00_", folder / "32bittypes.00_");
    struct Case
    {
        ReferenceKind kind;
        const char *notice;
    } cases[] = {
        {ReferenceKind::Declarations, "The file 32bitapi.00_ could not be read: it is missing"},
        {ReferenceKind::Constants, "The file 32bitconst.00_ could not be read: it is damaged."},
        {ReferenceKind::Structures, "The file 32bittypes.00_ could not be read: it holds 1 of the "
                                    "412 entries it must have."},
    };
    for (const Case &c : cases) {
        try {
            // The constructor and listNames both stand inside the try, so the error may come from
            // either; ADD_FAILURE is reached only when neither throws.
            const ReferenceFile file(folder.path(), c.kind);
            file.listNames();
            ADD_FAILURE() << c.notice;
        } catch (const ReferenceError &error) {
            // Only the beginning is compared, so a notice may go on after the part given in the
            // table.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.notice)) << error.what();
        }
    }
    // An entry beyond the file's data is refused as well, not read as garbage.
    const ReferenceFile shortFile(fixtures / "constants3.dat", constants3());
    // Valid numbers here are 1 to 3, so 4 and 0 are the nearest ones outside on either side.
    EXPECT_THROW(shortFile.entryText(4), ReferenceError);
    EXPECT_THROW(shortFile.entryText(0), ReferenceError);
}

} // namespace
