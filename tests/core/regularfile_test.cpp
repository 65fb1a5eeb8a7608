// Opening files that must be regular: whatever else stands in their place is
// refused at once, named for what it is, and a file too large is refused
// before a byte of it is read.
#include "core/regularfile.h"

#include "support/specialfiles.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace zandle;
using zandle::testing::BlockingBound;
using zandle::testing::SpecialFile;
using zandle::testing::TempFolder;

class RefusedFile : public ::testing::TestWithParam<SpecialFile>
{
};

TEST_P(RefusedFile, IsRefusedAtOnceForWhatItIsWhateverTheOpenMode)
{
    TempFolder folder;
    const auto path = folder / "file.dat";
    GetParam().make(path);
    for (const int flags : {O_RDONLY, O_RDWR, O_RDWR | O_CREAT, O_WRONLY | O_CREAT | O_TRUNC}) {
        const BlockingBound bound(std::string("opening ") + GetParam().name);
        RegularFile file = RegularFile::open(path, flags);
        EXPECT_FALSE(file) << flags;
        EXPECT_NE(file.problem().find(GetParam().words), std::string::npos)
            << flags << ": " << file.problem();
        EXPECT_FALSE(file.readAll(1024)) << flags;
    }
    // Nothing was made in the place of a link to nothing.
    EXPECT_FALSE(std::filesystem::exists(folder / "not-there"));
}

INSTANTIATE_TEST_SUITE_P(SpecialFiles, RefusedFile,
                         ::testing::ValuesIn(zandle::testing::specialFiles()),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(RegularFile, AMissingFileIsMissingAndMadeOnlyWhenAskedFor)
{
    TempFolder folder;
    const auto path = folder / "new.dat";
    RegularFile missing = RegularFile::open(path);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.kind(), FileKind::Missing);
    EXPECT_EQ(missing.problem(), "is missing");
    EXPECT_EQ(kindAt(path), FileKind::Missing);

    RegularFile made = RegularFile::open(path, O_RDWR | O_CREAT);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.size(), 0);
    EXPECT_EQ(::write(made.fd(), "abc", 3), 3);
    // The descriptor blocks again, as a regular file's does.
    EXPECT_EQ(::fcntl(made.fd(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(RegularFile::open(path).readAll(3), std::optional<std::string>("abc"));
    EXPECT_EQ(RegularFile::open(path, O_WRONLY | O_TRUNC).size(), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(RegularFile, AFileOverTheLimitIsRefusedBeforeItIsRead)
{
    TempFolder folder;
    const auto path = folder / "huge.dat";
    {
        // A gigabyte that takes no room on the disk.
        RegularFile file = RegularFile::open(path, O_RDWR | O_CREAT);
        ASSERT_TRUE(file);
        ASSERT_EQ(::ftruncate(file.fd(), off_t{1} << 30), 0);
    }
    RegularFile file = RegularFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.size(), off_t{1} << 30);
    EXPECT_FALSE(file.readAll(std::size_t{64} << 20));
    EXPECT_EQ(file.error(), EFBIG);
    // Nothing was read: the file position is where it started.
    EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), 0);

    zandle::testing::writeBytes(path, "12345");
    EXPECT_EQ(RegularFile::open(path).readAll(5), std::optional<std::string>("12345"));
    EXPECT_FALSE(RegularFile::open(path).readAll(4));
}

TEST(RegularFile, AnUnopenableFileSaysWhy)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    TempFolder folder;
    const auto path = folder / "locked.dat";
    zandle::testing::writeBytes(path, "x");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const RegularFile file = RegularFile::open(path);
    EXPECT_EQ(file.kind(), FileKind::Unopenable);
    EXPECT_EQ(file.problem(), "cannot be opened (Permission denied)");
}

} // namespace
