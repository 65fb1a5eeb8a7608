// Checks of the shipped reference files: their record counts and layout, and
// that every record holds a well-formed declaration of its kind.
#include "libraries/references/szdd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the shipped reference files once each, cuts their expanded bytes into fixed-width records
// and checks those records as data. A FileLayout tells readRecords where to cut, records() caches
// the result, and the tests then share the same vectors whatever order they run in. Parameterised
// checks cover what the files have in common, while the later tests parse the declaration text and
// compare one list with another, with import libraries or with names that must be present. Names
// are compared through upper(), so both sides of a lookup have to be folded the same way. A file
// that cannot be read gives an empty vector after its failure is reported.
struct Record
{
    std::string name; // the name field without its padding
    std::string text; // the text field without its padding
    // Position in the file counted from 1, used to point at the record in a failure trace.
    std::size_t number;
};

// Fixed layout of one file: count records of length bytes each, the first nameWidth bytes being
// the name and the rest the text, both padded with blanks.
struct FileLayout
{
    // Becomes part of the generated test name, so it must be unique and hold letters, digits or
    // underscores; the file name would not do because of its dot.
    const char *label;
    const char *file;
    std::size_t count;
    std::size_t length;
    std::size_t nameWidth;
};

// The text field is what the name leaves of a record: 528 - 35 = 493 bytes here, 300 - 50 = 250
// for constants and 562 - 50 = 512 for structures. The tests below repeat these three numbers as
// size limits, so a changed width has to be changed there too. The expanded size follows as well,
// here 1519 * 528 = 802032 bytes.
constexpr FileLayout apiFile{"Api", "32bitapi.00_", 1519, 528, 35};
constexpr FileLayout constFile{"Constants", "32bitconst.00_", 6278, 300, 50};
constexpr FileLayout typesFile{"Structures", "32bittypes.00_", 412, 562, 50};

// Folds ASCII letters alone, independent of the locale. Because letters go up and not down, an
// underscore (0x5F) sorts after Z (0x5A), which matters to the order check.
std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string trimRight(const std::string &s)
{
    // The position of the last character that is not a blank; npos means the field is empty or all
    // blanks. Line ends are kept, so a text that closes with CR LF still shows it to the structure
    // test.
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Tells whether a name is a Visual Basic keyword in any mix of case. The words in the set must be
// written in capitals, since the name is folded before the lookup.
bool reservedWord(const std::string &name)
{
    static const std::set<std::string> words = {
        "ALIAS",  "AND",     "ANY",      "AS",      "BOOLEAN",  "BYREF",  "BYTE",    "BYVAL",
        "CALL",   "CASE",    "CLOSE",    "CONST",   "CURRENCY", "DATE",   "DECLARE", "DIM",
        "DO",     "DOUBLE",  "EACH",     "ELSE",    "EMPTY",    "END",    "ERROR",   "EXIT",
        "FALSE",  "FOR",     "FUNCTION", "GET",     "GLOBAL",   "GOTO",   "IF",      "IN",
        "INPUT",  "INTEGER", "IS",       "LEN",     "LET",      "LIB",    "LIKE",    "LONG",
        "LOOP",   "ME",      "MOD",      "NAME",    "NEW",      "NEXT",   "NOT",     "NOTHING",
        "NULL",   "OBJECT",  "ON",       "OPEN",    "OPTION",   "OR",     "PRINT",   "PRIVATE",
        "PUBLIC", "PUT",     "REDIM",    "REM",     "RESUME",   "RETURN", "SELECT",  "SET",
        "SINGLE", "STATIC",  "STEP",     "STOP",    "STRING",   "SUB",    "THEN",    "TO",
        "TRUE",   "TYPE",    "UNTIL",    "VARIANT", "WEND",     "WHILE",  "WITH",    "XOR"};
    return words.count(upper(name)) != 0;
}

// The records of one shipped file, expanded as the toolbox expands it. Fails
// the test when the file is missing, is not compressed, cannot be expanded
// or is not a whole number of records.
std::vector<Record> readRecords(const FileLayout &layout)
{
    // EXPECT is used throughout with explicit returns, because the fatal ASSERT macros need a
    // function that returns void.
    std::vector<Record> records;
    std::ifstream in(std::filesystem::path(ZANDLE_REFERENCE_DIR) / layout.file, std::ios::binary);
    EXPECT_TRUE(in) << layout.file << " cannot be read";
    if (!in)
        return records;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(zandle::libraries::hasSzddSignature(file)) << layout.file << " is not compressed";
    const auto expansion = zandle::libraries::expandSzdd(file);
    EXPECT_TRUE(expansion.ok) << layout.file << " cannot be expanded: " << expansion.error;
    if (!expansion.ok)
        return records;
    const std::string &bytes = expansion.bytes;
    // Catches a missing or surplus record as well as a partial one; the loop below would leave out
    // an incomplete tail without a word.
    EXPECT_EQ(bytes.size(), layout.count * layout.length) << layout.file;
    for (std::size_t at = 0; at + layout.length <= bytes.size(); at += layout.length) {
        const std::string name = trimRight(bytes.substr(at, layout.nameWidth));
        const std::string text =
            trimRight(bytes.substr(at + layout.nameWidth, layout.length - layout.nameWidth));
        records.push_back({name, text, records.size() + 1});
    }
    return records;
}

// Expands a file on first use and hands out the stored records afterwards. The key is the address
// of the file name, not its characters, so it works for the constants above and for copies of
// them, which carry the same pointer. Map nodes do not move, so a returned reference stays valid
// while other files are added. An empty result from a failed read is cached too, so that failure
// is reported once.
const std::vector<Record> &records(const FileLayout &layout)
{
    static std::map<const char *, std::vector<Record>> cache;
    auto found = cache.find(layout.file);
    if (found == cache.end())
        found = cache.emplace(layout.file, readRecords(layout)).first;
    return found->second;
}

// Structure names folded to capitals; callers must look up upper(type), not the type as written.
std::set<std::string> typeNames()
{
    std::set<std::string> names;
    for (const Record &r : records(typesFile))
        names.insert(upper(r.name));
    return names;
}

// Used with regex_match, which must cover the whole string, so a leading blank, a digit in front
// or an embedded blank fails it.
const std::regex identifier("[A-Za-z][A-Za-z0-9_]*");

// Carries no state of its own; the parameter picks the file, and the records come from the shared
// cache.
class ReferenceFile : public ::testing::TestWithParam<FileLayout>
{
};

// Every file holds exactly the records the toolbox reads, each a name that
// fills its field from the first byte, printable single-byte text, unique
// names without regard to case, sorted as the list search compares them.
TEST_P(ReferenceFile, HoldsTheRecordsTheToolboxReadsUniqueAndSorted)
{
    const FileLayout layout = GetParam();
    const auto &all = records(layout);
    // Fatal, since the checks per record say little about a file that was cut short or not read.
    ASSERT_EQ(all.size(), layout.count);
    std::set<std::string> seen;
    std::string previous;
    for (const Record &r : all) {
        SCOPED_TRACE(std::string(layout.file) + " record " + std::to_string(r.number));
        EXPECT_TRUE(std::regex_match(r.name, identifier)) << "[" << r.name << "]";
        EXPECT_LE(r.name.size(), layout.nameWidth);
        EXPECT_FALSE(reservedWord(r.name)) << r.name;
        EXPECT_TRUE(seen.insert(upper(r.name)).second) << "a second " << r.name;
        // Together with the uniqueness check above this means strictly ascending order. The first
        // record passes because previous starts empty.
        EXPECT_LE(previous, upper(r.name));
        previous = upper(r.name);
        for (char c : r.text) {
            // Structures span several lines, so CR and LF are allowed; a tab is not. A byte above
            // 0x7F fails whether char is signed (it is negative, below the blank) or unsigned (it
            // is above the tilde).
            const bool lineEnd = c == '\r' || c == '\n';
            EXPECT_TRUE((c >= ' ' && c <= '~') || lineEnd) << "byte " << int(c) << " in " << r.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReferenceFile, ::testing::Values(apiFile, constFile, typesFile),
                         [](const auto &row) { return std::string(row.param.label); });

// A parameter or member list: names unique without regard to case and none a
// reserved word.
void expectUsableNames(const std::vector<std::string> &names, const std::string &where)
{
    // Starts empty for each list, so the same parameter or member name may appear in different
    // declarations.
    std::set<std::string> seen;
    for (const std::string &n : names) {
        EXPECT_TRUE(std::regex_match(n, identifier)) << n << " in " << where;
        EXPECT_FALSE(reservedWord(n)) << n << " in " << where;
        EXPECT_TRUE(seen.insert(upper(n)).second) << "a second " << n << " in " << where;
    }
}

TEST(ReferenceData, EveryApiRecordIsADeclareOfItsName)
{
    // Groups: 1 Function or Sub, 2 name, 3 library, 4 the whole Alias clause, 5 the alias itself,
    // 6 the parameter list, 7 the whole result clause, 8 its type. The tests on matched use 4 and
    // 7, so a new group must not shift them. The raw string needs its own delimiter because the
    // pattern contains a parenthesis followed by a quote.
    static const std::regex declare(
        R"re(Declare (Function|Sub) ([A-Za-z][A-Za-z0-9_]*) Lib "(user32|kernel32|gdi32|advapi32|shell32|comdlg32|comctl32|winmm|version|winspool\.drv)"( Alias "([A-Za-z][A-Za-z0-9_]*)")? \((.*)\)( As (Long|Integer|Byte|Single|Double))?)re");
    // Groups: 1 ByVal with its blank, 2 name, 3 type. The last alternative takes a structure name;
    // arrays, Optional and a written ByRef do not match.
    static const std::regex parameter(
        R"((ByVal )?([A-Za-z][A-Za-z0-9_]*) As (Long|Integer|Byte|Single|Double|String|Any|[A-Za-z][A-Za-z0-9_]*))");
    const auto types = typeNames();
    for (const Record &r : records(apiFile)) {
        SCOPED_TRACE(r.text);
        std::smatch m;
        // Fatal, because the groups read below have no meaning without a match.
        ASSERT_TRUE(std::regex_match(r.text, m, declare));
        EXPECT_EQ(m[2].str(), r.name);
        EXPECT_EQ(m[1] == "Function", m[7].matched) << "a Function has a result, a Sub none";
        if (m[4].matched) {
            EXPECT_NE(m[5].str(), r.name) << "an Alias that repeats the name";
        }
        const std::string list = m[6].str();
        // The name of the declaration goes in first, so a parameter that repeats it is reported as
        // a duplicate.
        std::vector<std::string> names{r.name};
        std::size_t start = 0;
        // An empty list skips the loop. The comparison includes the size itself so that a trailing
        // separator is caught: after "a As Long, " start equals the size, the piece is empty and
        // the match below fails.
        while (!list.empty() && start <= list.size()) {
            const auto comma = list.find(", ", start);
            // A named string is needed, as the match results hold iterators into it.
            const std::string one =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::smatch p;
            ASSERT_TRUE(std::regex_match(one, p, parameter)) << one;
            const std::string type = p[3].str();
            const bool builtin = type == "Long" || type == "Integer" || type == "Byte" ||
                                 type == "Single" || type == "Double" || type == "String" ||
                                 type == "Any";
            if (!builtin) {
                // A type outside the built-in ones has to be a record of the structures file, or a
                // program that takes the declaration could not compile from these lists.
                EXPECT_TRUE(types.count(upper(type))) << type << " is not a shipped structure";
                EXPECT_FALSE(p[1].matched) << "a structure cannot be passed ByVal";
            }
            EXPECT_FALSE(type == "Any" && p[1].matched) << one;
            EXPECT_FALSE(type == "String" && !p[1].matched) << "text goes ByVal: " << one;
            // Finds the word anywhere in the name, so dwReserved and lpReserved both count. ByVal
            // is what lets a caller pass 0 itself instead of the address of a variable holding 0.
            const bool reserved = upper(p[2].str()).find("RESERVED") != std::string::npos;
            EXPECT_FALSE(reserved && !p[1].matched) << "a reserved pointer must pass 0: " << one;
            names.push_back(p[2].str());
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
        expectUsableNames(names, r.name);
        EXPECT_LE(r.text.size(), 493u);
    }
}

TEST(ReferenceData, EveryConstantRecordIsAConstOf32BitsOrText)
{
    // Takes a decimal number, a hexadecimal one of up to 8 digits (32 bits) or quoted text. The
    // closing & makes the hexadecimal value a Long: without it Visual Basic reads &HFFFF as the
    // Integer -1, with it as 65535. The character class leaves out the quote, so text cannot
    // contain one.
    static const std::regex constant(
        R"lit(Const ([A-Za-z][A-Za-z0-9_]*) = (-?[0-9]+|&H[0-9A-F]{1,8}&|"[ !#-~]*"))lit");
    for (const Record &r : records(constFile)) {
        SCOPED_TRACE(r.text);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.text, m, constant));
        EXPECT_EQ(m[1].str(), r.name);
        const std::string value = m[2].str();
        // Picks the decimal form by its first character; the pattern guarantees there is one.
        // Parsing in 64 bits lets 2147483648 be seen as too large instead of wrapping.
        if (value[0] == '-' || (value[0] >= '0' && value[0] <= '9')) {
            const long long v = std::stoll(value);
            // Visual Basic applies the minus to 2147483648, which is already too large for a Long,
            // so the lowest value has to be &H80000000&.
            EXPECT_GE(v, -2147483647LL) << "the lowest Long is written in hexadecimal";
            EXPECT_LE(v, 2147483647LL) << "a value above 2^31-1 is written in hexadecimal";
            // Looks at the first digit behind any minus sign. A plain 0 passes because its size is
            // 1; 007 and -0 fail.
            EXPECT_FALSE(value.size() > 1 && value[value[0] == '-' ? 1 : 0] == '0')
                << "a leading zero";
        }
        EXPECT_LE(r.text.size(), 250u);
    }
}

TEST(ReferenceData, EveryStructureRecordIsATypeBlockOfShippedTypes)
{
    // Groups: 1 name, 2 the array bounds, 3 the upper bound, 4 type, where fixed text such as
    // String * 32 counts as one type. At least one blank of indentation is required.
    static const std::regex member(
        R"( +([A-Za-z][A-Za-z0-9_]*)(\(0 To ([0-9]+)\))? As (Long|Integer|Byte|Single|Double|String \* [1-9][0-9]*|String|[A-Za-z][A-Za-z0-9_]*))");
    const auto types = typeNames();
    for (const Record &r : records(typesFile)) {
        SCOPED_TRACE(r.text);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at CR LF and keeps what follows the last one, so a text of three lines gives
        // three entries. A text that ends in CR LF gives an empty last entry, which fails the End
        // Type check.
        for (;;) {
            const auto end = r.text.find("\r\n", start);
            lines.push_back(r.text.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
        EXPECT_EQ(r.text.find_first_of('\n'), r.text.find("\r\n") + 1) << "a bare line end";
        // Header, at least one member and End Type. It is fatal, so front, back and the loop
        // bounds below can rely on it.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "Type " + r.name);
        EXPECT_EQ(lines.back(), "End Type");
        std::vector<std::string> names;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[i], m, member)) << lines[i];
            names.push_back(m[1].str());
            const std::string type = m[4].str();
            // Fixed text does not match identifier because of its blanks and star, so what passes
            // and is not built in must be a structure name.
            if (std::regex_match(type, identifier) && type != "Long" && type != "Integer" &&
                type != "Byte" && type != "Single" && type != "Double" && type != "String") {
                EXPECT_TRUE(types.count(upper(type))) << type << " is not a shipped structure";
                EXPECT_NE(upper(type), upper(r.name)) << "a structure inside itself";
            }
        }
        expectUsableNames(names, r.name);
        EXPECT_LE(r.text.size(), 512u);
    }
}

// The import library of a declared DLL, as the MinGW-w64 package installs it.
const std::string &importLibrary(const std::string &dll)
{
    static std::map<std::string, std::string> cache;
    auto found = cache.find(dll);
    if (found == cache.end()) {
        // The extension is dropped, so winspool.drv becomes libwinspool.a; a name without a dot is
        // kept whole, as find gives npos.
        const std::string base = dll.substr(0, dll.find('.'));
        std::ifstream in("/usr/i686-w64-mingw32/lib/lib" + base + ".a", std::ios::binary);
        EXPECT_TRUE(in) << "the import library of " << dll
                        << " is not installed (mingw-w64-i686-dev)";
        // A library that could not be opened is stored as an empty string: its absence is reported
        // once, and each lookup of an entry in it then fails in the calling test.
        found = cache
                    .emplace(dll, std::string((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>()))
                    .first;
    }
    return found->second;
}

// Every declaration names an entry that its DLL exports: an import entry
// (__imp_) in the import library, not a helper linked into the program.
TEST(ReferenceData, EveryDeclarationsDllExportsItsEntry)
{
    static const std::regex declare(
        R"re(Declare (Function|Sub) ([A-Za-z0-9_]+) Lib "([a-z0-9.]+)"( Alias "([A-Za-z0-9_]+)")? \(.*)re");
    for (const Record &r : records(apiFile)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.text, m, declare)) << r.text;
        // With an Alias the DLL is asked for that name; the declared name is then just what the
        // program calls it.
        const std::string entry = m[5].matched ? m[5].str() : m[2].str();
        // On 32-bit x86 a stdcall symbol has a leading underscore and ends in @ and the byte count
        // of its arguments. SendMessageA is searched as __imp__SendMessageA@, and the @ keeps a
        // longer name that starts the same way from matching. The count itself is not compared.
        const std::string symbol = std::string("__imp__") + entry + "@";
        EXPECT_NE(importLibrary(m[3].str()).find(symbol), std::string::npos)
            << m[3].str() << " has no import entry " << entry;
    }
}

// A module that takes entries from all three lists compiles: no constant
// shares its name, without regard to case, with a declaration or a
// structure. (Type names are kept apart by the language: TrackMouseEvent
// takes a TRACKMOUSEEVENT.)
TEST(ReferenceData, NoConstantSharesANameWithAnotherList)
{
    std::map<std::string, const char *> others;
    // emplace keeps the first entry, so a name in both lists is reported under the declarations
    // file.
    for (const FileLayout *layout : {&apiFile, &typesFile})
        for (const Record &r : records(*layout))
            others.emplace(upper(r.name), layout->file);
    for (const Record &r : records(constFile)) {
        const auto at = others.find(upper(r.name));
        // The message dereferences at, which holds because it is evaluated on failure, when at
        // points to an entry.
        EXPECT_TRUE(at == others.end()) << r.name << " is also in " << at->second;
    }
}

// One row of names that must be present in one file. The family serves the failure message and
// takes no part in the lookup.
struct Wanted
{
    const char *family;
    const FileLayout *layout;
    std::vector<std::string> names;
};

// Names programmers look up, one row per header family and list, that the
// selection by family rank keeps.
const std::vector<Wanted> wanted = {
    {"winuser",
     &apiFile,
     {"GetWindowThreadProcessId", "SetLayeredWindowAttributes", "FindWindow", "SendMessage",
      "SetWindowPos", "ShowWindow", "GetWindowText", "SetWindowLong", "CallWindowProc",
      "SetWindowsHookEx", "GetCursorPos", "MessageBox", "GetSystemMetrics", "SystemParametersInfo",
      "ReleaseCapture", "GetAsyncKeyState", "keybd_event", "GetForegroundWindow"}},
    {"winbase",
     &apiFile,
     {"GetPrivateProfileString", "WritePrivateProfileString", "QueryPerformanceCounter",
      "QueryPerformanceFrequency", "CloseHandle", "CreateFile", "Sleep", "GetTickCount",
      "OpenProcess", "GetComputerName", "GetTempPath", "GetVersionEx", "LoadLibrary",
      "GetProcAddress", "GetSystemDirectory", "WaitForSingleObject", "GetLastError",
      "FormatMessage"}},
    {"wingdi",
     &apiFile,
     {"CreateCompatibleBitmap", "CreateCompatibleDC", "BitBlt", "StretchBlt", "SelectObject",
      "DeleteObject", "GetDeviceCaps", "CreateFontIndirect", "SetTextColor", "TextOut"}},
    {"winreg",
     &apiFile,
     {"RegOpenKeyEx", "RegQueryValueEx", "RegEnumValue", "RegEnumKeyEx", "RegQueryInfoKey",
      "RegCloseKey", "RegSetValueEx", "RegCreateKeyEx"}},
    {"shellapi",
     &apiFile,
     {"ShellExecute", "Shell_NotifyIconA", "SHFileOperationA", "ExtractIcon"}},
    {"shlobj",
     &apiFile,
     {"SHGetSpecialFolderLocation", "SHGetPathFromIDListA", "SHBrowseForFolderA",
      "SHGetFolderPath"}},
    {"commctrl", &apiFile, {"InitCommonControlsEx", "ImageList_Create", "ImageList_Draw"}},
    {"commdlg",
     &apiFile,
     {"GetOpenFileName", "GetSaveFileName", "ChooseColor", "ChooseFont", "PrintDlg"}},
    {"mmsystem", &apiFile, {"PlaySoundA", "sndPlaySound", "mciSendString", "timeGetTime"}},
    {"winspool", &apiFile, {"OpenPrinter", "ClosePrinter", "EnumPrinters", "GetDefaultPrinter"}},
    {"winver", &apiFile, {"GetFileVersionInfo", "GetFileVersionInfoSize", "VerQueryValue"}},
    {"winuser",
     &constFile,
     {"WM_SETTEXT", "WM_USER", "GWL_STYLE", "SWP_NOMOVE", "HWND_TOPMOST", "LWA_ALPHA", "VK_RETURN",
      "SW_SHOWNORMAL", "MB_ICONINFORMATION", "WS_EX_LAYERED", "LB_FINDSTRING", "CB_SHOWDROPDOWN",
      "EM_GETLINECOUNT", "SPI_GETWORKAREA"}},
    {"winbase",
     &constFile,
     {"INVALID_HANDLE_VALUE", "OPEN_EXISTING", "CREATE_ALWAYS", "FORMAT_MESSAGE_FROM_SYSTEM",
      "INFINITE", "GMEM_MOVEABLE", "FILE_BEGIN", "NORMAL_PRIORITY_CLASS"}},
    {"wingdi", &constFile, {"SRCCOPY", "DIB_RGB_COLORS", "LOGPIXELSX", "FW_BOLD", "TRANSPARENT"}},
    {"winreg", &constFile, {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}},
    {"winnt",
     &constFile,
     {"GENERIC_READ", "GENERIC_WRITE", "KEY_READ", "KEY_ALL_ACCESS", "REG_SZ", "REG_DWORD",
      "FILE_SHARE_READ", "FILE_ATTRIBUTE_NORMAL", "PROCESS_QUERY_INFORMATION", "MAX_PATH"}},
    {"shellapi", &constFile, {"NIM_ADD", "NIF_ICON", "FO_DELETE", "FOF_ALLOWUNDO", "SHGFI_ICON"}},
    {"shlobj",
     &constFile,
     {"CSIDL_DESKTOP", "CSIDL_PERSONAL", "CSIDL_APPDATA", "CSIDL_LOCAL_APPDATA",
      "CSIDL_PROGRAM_FILES", "CSIDL_FONTS", "BIF_RETURNONLYFSDIRS"}},
    {"commctrl",
     &constFile,
     {"LVM_FIRST", "LVM_GETITEMCOUNT", "LVM_SETEXTENDEDLISTVIEWSTYLE", "LVM_SETCOLUMNWIDTH",
      "LVM_GETNEXTITEM", "LVS_EX_FULLROWSELECT", "TVM_EXPAND", "ICC_LISTVIEW_CLASSES"}},
    {"commdlg",
     &constFile,
     {"OFN_FILEMUSTEXIST", "OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT", "CC_RGBINIT",
      "CF_SCREENFONTS", "PD_RETURNDC"}},
    {"mmsystem", &constFile, {"SND_ASYNC", "SND_FILENAME", "MCI_OPEN", "MMSYSERR_NOERROR"}},
    {"winspool", &constFile, {"PRINTER_ENUM_LOCAL", "PRINTER_ENUM_CONNECTIONS"}},
    {"winver", &constFile, {"VS_FF_DEBUG", "VFT_APP", "VOS_NT_WINDOWS32"}},
    {"winerror", &constFile, {"ERROR_SUCCESS", "ERROR_NO_MORE_ITEMS", "ERROR_MORE_DATA"}},
    {"winuser", &typesFile, {"KBDLLHOOKSTRUCT", "MSG", "WINDOWPLACEMENT", "NONCLIENTMETRICS"}},
    {"winbase",
     &typesFile,
     {"TIME_ZONE_INFORMATION", "SYSTEMTIME", "SECURITY_ATTRIBUTES", "OSVERSIONINFO",
      "PROCESS_INFORMATION", "STARTUPINFO"}},
    {"wingdi", &typesFile, {"BITMAPINFOHEADER", "LOGFONT", "RGBQUAD"}},
    {"windef", &typesFile, {"RECT", "POINTAPI_OR_POINT"}},
    {"winnt", &typesFile, {"FILETIME", "LUID"}},
    {"shellapi", &typesFile, {"APPBARDATA", "SHFILEINFO"}},
    {"shlobj", &typesFile, {"BROWSEINFO"}},
    {"commctrl", &typesFile, {"INITCOMMONCONTROLSEX", "LVITEM", "LVCOLUMN"}},
    {"commdlg", &typesFile, {"OPENFILENAME", "CHOOSECOLOR", "CHOOSEFONT"}},
    {"mmsystem", &typesFile, {"WAVEHDR", "TIMECAPS"}},
    {"winspool", &typesFile, {"PRINTER_INFO_2", "PRINTER_DEFAULTS"}},
    {"winver", &typesFile, {"VS_FIXEDFILEINFO"}},
};

TEST(ReferenceData, HoldsTheNamesProgrammersLookUp)
{
    for (const Wanted &row : wanted) {
        std::set<std::string> names;
        for (const Record &r : records(*row.layout))
            names.insert(upper(r.name));
        for (const std::string &name : row.names) {
            // A placeholder, not a record name: the row is satisfied by either spelling of the
            // structure.
            if (name == "POINTAPI_OR_POINT") {
                EXPECT_TRUE(names.count("POINT") || names.count("POINTAPI")) << "POINT";
                continue;
            }
            EXPECT_TRUE(names.count(upper(name)))
                << name << " (" << row.family << ") is missing from " << row.layout->file;
        }
    }
}

// Every name of the use list is in the lists, as it stands or as its ANSI
// form: the rule takes them before anything else.
TEST(ReferenceData, HoldsEveryNameOfTheUseList)
{
    std::set<std::string> names;
    for (const FileLayout *layout : {&apiFile, &constFile, &typesFile})
        for (const Record &r : records(*layout))
            names.insert(upper(r.name));
    std::ifstream in(std::filesystem::path(ZANDLE_REFERENCE_DIR) / "used.txt");
    ASSERT_TRUE(in) << "used.txt cannot be read";
    std::string line;
    std::size_t checked = 0;
    while (std::getline(in, line)) {
        // A # starts a comment that runs to the end of the line; without one find gives npos and
        // the whole line is kept. Blanks at the end go, those in front stay, so an entry has to
        // begin in the first column.
        line = trimRight(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const std::string name = upper(line);
        if (name.back() == '*') {
            const std::string prefix = name.substr(0, name.size() - 1);
            // In a sorted set the names that share a prefix stand together, beginning at the first
            // one not less than the prefix, so looking at that one is enough. For WM_* it is the
            // first name from WM_ onwards.
            const auto at = names.lower_bound(prefix);
            EXPECT_TRUE(at != names.end() && at->rfind(prefix, 0) == 0)
                << "nothing of the family " << line;
        } else {
            // An entry PlaySound would be met by PLAYSOUNDA; the suffix is a capital because the
            // set is folded.
            EXPECT_TRUE(names.count(name) || names.count(name + "A")) << line << " is missing";
        }
        ++checked;
    }
    // Without this a file of comments or blank lines would pass, having compared nothing.
    EXPECT_GT(checked, 0u) << "used.txt names nothing";
}

// OPENFILENAME is written in its 76-byte form, the one that fits its field,
// and GetOpenFileName takes it.
TEST(ReferenceData, OpenFileNameIsTheShortFormThatGetOpenFileNameTakes)
{
    std::string block;
    for (const Record &r : records(typesFile))
        if (r.name == "OPENFILENAME")
            block = r.text;
    ASSERT_FALSE(block.empty()) << "OPENFILENAME is missing";
    // The leading CR LF keeps the Type line out of the matches and each match ends before the next
    // line end, so consecutive members are all found. It is static as the iterator keeps a pointer
    // to it.
    static const std::regex member(R"(\r\n +[A-Za-z0-9_]+ As (Long|Integer|String))");
    std::size_t size = 0;
    // Adds 2 bytes for an Integer and 4 for a Long or a String, which is passed as a 32-bit
    // pointer inside the structure. Eighteen members of 4 and two of 2 give 72 + 4 = 76.
    for (auto it = std::sregex_iterator(block.begin(), block.end(), member);
         it != std::sregex_iterator(); ++it)
        size += (*it)[1] == "Integer" ? 2 : 4;
    EXPECT_EQ(size, 76u) << block;
    // The longer form of the structure adds members after lpTemplateName, so End Type has to
    // follow it at once.
    EXPECT_NE(block.find("lpTemplateName As String\r\nEnd Type"), std::string::npos) << block;
    // Guards against a loop that finds neither function and so checks nothing.
    bool declared = false;
    for (const Record &r : records(apiFile))
        if (r.name == "GetOpenFileName" || r.name == "GetSaveFileName") {
            EXPECT_NE(r.text.find("As OPENFILENAME)"), std::string::npos) << r.text;
            declared = true;
        }
    EXPECT_TRUE(declared);
}

// A reserved pointer is passed as 0, where the call requires NULL.
TEST(ReferenceData, ReservedPointersOfTheRegistryCallsPassZero)
{
    for (const Record &r : records(apiFile)) {
        // A name that is absent causes no failure here; the list of wanted names above requires
        // all four.
        if (r.name == "RegQueryValueEx" || r.name == "RegEnumValue" || r.name == "RegEnumKeyEx" ||
            r.name == "RegQueryInfoKey") {
            EXPECT_NE(r.text.find("ByVal lpReserved As Long"), std::string::npos) << r.text;
        }
    }
}

} // namespace
