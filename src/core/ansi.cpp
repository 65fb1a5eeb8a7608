// Windows-1252 conversion through iconv, at the file and clipboard boundary.
#include "ansi.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <iconv.h>

#include <QChar>

namespace zandle {

namespace {

// Converts text between Windows-1252 bytes and UTF-16 through iconv, in both directions with the
// same kind of loop. iconv converts as far as it can; where it stops, the loop writes one
// substitute, steps over the refused input, resets the converter and goes on. A refused value that
// is one of the code page's five undefined bytes keeps its number, so it survives a round trip,
// and anything else refused becomes a question mark.
constexpr const char *codePage = "CP1252";
// Naming the byte order keeps iconv from writing or expecting a byte order mark, so its units
// match char16_t in memory.
constexpr const char *utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

bool isUndefinedByte(unsigned value)
{
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// One iconv descriptor per direction, opened once per thread.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        // iconv_open reports failure as -1, not null. Throwing here also means the destructor
        // never closes an invalid descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-16 and CP1252");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as much as it can; gives false with errno set where it stops.
    bool convert(const char *&in, std::size_t &inLeft, char *&out, std::size_t &outLeft)
    {
        char *input = const_cast<char *>(in);
        const std::size_t done = iconv(m_cd, &input, &inLeft, &out, &outLeft);
        in = input;
        return done != static_cast<std::size_t>(-1);
    }

    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

} // namespace

QString fromAnsi(std::string_view bytes)
{
    // A descriptor holds conversion state, so threads must not share one.
    thread_local Converter converter(utf16, codePage);
    converter.reset();
    // Every byte becomes one UTF-16 unit.
    std::vector<char16_t> units(bytes.size());
    const char *in = bytes.data();
    std::size_t inLeft = bytes.size();
    char *out = reinterpret_cast<char *>(units.data());
    std::size_t outLeft = units.size() * sizeof(char16_t);
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        // Any other error ends the loop, and the text converted so far is returned.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Only an undefined byte stops a single-byte code page.
        const auto byte = static_cast<unsigned char>(*in);
        const char16_t unit = isUndefinedByte(byte) ? byte : u'?';
        std::memcpy(out, &unit, sizeof unit);
        out += sizeof unit;
        outLeft -= sizeof unit;
        ++in;
        --inLeft;
        converter.reset();
    }
    const auto written =
        static_cast<qsizetype>((units.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t));
    return QString(reinterpret_cast<const QChar *>(units.data()), written);
}

std::string toAnsi(const QString &text)
{
    thread_local Converter converter(codePage, utf16);
    converter.reset();
    // Every UTF-16 unit becomes at most one byte.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const char *in = reinterpret_cast<const char *>(units);
    std::size_t inLeft = static_cast<std::size_t>(text.size()) * sizeof(char16_t);
    char *out = bytes.data();
    std::size_t outLeft = bytes.size();
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        const std::size_t position =
            static_cast<std::size_t>(in - reinterpret_cast<const char *>(units)) / sizeof(char16_t);
        const char16_t unit = units[position];
        std::size_t skip = 1;
        // A surrogate pair is one character and gives one question mark; a lone surrogate gives
        // its own. The length test keeps the look at the next unit inside the text.
        if (QChar::isHighSurrogate(unit) && inLeft >= 2 * sizeof(char16_t) &&
            QChar::isLowSurrogate(units[position + 1]))
            skip = 2;
        *out++ = isUndefinedByte(unit) ? static_cast<char>(unit) : '?';
        --outLeft;
        in += skip * sizeof(char16_t);
        inLeft -= skip * sizeof(char16_t);
        converter.reset();
    }
    // Cuts off the unused bytes. "A", an emoji and "B" are 4 units but give "A?B", so one byte is
    // left over and 4 - 1 = 3 remain.
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

unsigned char ansiUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - ('a' - 'A'));
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

} // namespace zandle
