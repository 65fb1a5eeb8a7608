// SZDD expansion through a libmspack system that reads and writes memory.
#include "szdd.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zandle::libraries {

namespace {

// The two "files" the decompressor sees: the compressed bytes and the output.
// libmspack names files by text; ours are named by their address.
struct MemoryFile
{
    std::string_view input; // for the input
    // Null marks the input. The callbacks tell the two kinds of file apart by this pointer alone.
    std::string *output = nullptr;
    std::size_t position = 0;
    std::size_t limit = 0;   // the output's size: the length the header announces
    std::size_t written = 0; // bytes of the output written so far
};

// The name is the address nameOf produced, and the same address goes back as the handle. Nothing
// is allocated, so the MemoryFile must stay in place for as long as the decompressor uses it.
mspack_file *openFile(mspack_system *, const char *name, int mode)
{
    auto *file = reinterpret_cast<MemoryFile *>(const_cast<char *>(name));
    const bool wantsOutput = mode == MSPACK_SYS_OPEN_WRITE;
    // Only the output may be opened for writing and only the input in another mode; null tells
    // libmspack that the opening failed.
    if (wantsOutput != (file->output != nullptr))
        return nullptr;
    file->position = 0;
    return reinterpret_cast<mspack_file *>(file);
}

// The MemoryFile objects are locals of expandSzdd, so there is nothing to free.
void closeFile(mspack_file *) {}

int readFile(mspack_file *handle, void *buffer, int bytes)
{
    auto *file = reinterpret_cast<MemoryFile *>(handle);
    if (bytes < 0 || file->output)
        return -1;
    // At the end of the input this is 0, and the 0 returned means end of file to libmspack; -1 is
    // its sign for an error.
    const std::size_t left =
        file->position < file->input.size() ? file->input.size() - file->position : 0;
    const std::size_t n = std::min(left, static_cast<std::size_t>(bytes));
    if (n > 0)
        std::memcpy(buffer, file->input.data() + file->position, n);
    file->position += n;
    return static_cast<int>(n);
}

int writeFile(mspack_file *handle, void *buffer, int bytes)
{
    // The decompressor writes one byte a call: the output is sized once and
    // filled in place.
    auto *file = reinterpret_cast<MemoryFile *>(handle);
    if (bytes < 0 || !file->output)
        return -1;
    const std::size_t wanted = static_cast<std::size_t>(bytes);
    // This cannot wrap around: both branches below add at most room to written, so written never
    // exceeds limit.
    const std::size_t room = file->limit - file->written;
    if (wanted == 1 && room > 0) {
        (*file->output)[file->written++] = *static_cast<const char *>(buffer);
        return bytes;
    }
    const std::size_t n = std::min(room, wanted);
    if (n > 0)
        std::memcpy(file->output->data() + file->written, buffer, n);
    file->written += n;
    // Bytes past the announced length are counted as written and dropped.
    return bytes;
}

int seekFile(mspack_file *handle, off_t offset, int mode)
{
    auto *file = reinterpret_cast<MemoryFile *>(handle);
    // For the output the end is what has been written so far, not the full buffer. A target equal
    // to the size is accepted, one past it is refused.
    const std::size_t size = file->output ? file->written : file->input.size();
    long long base = 0;
    switch (mode) {
    case MSPACK_SYS_SEEK_START:
        break;
    case MSPACK_SYS_SEEK_CUR:
        base = static_cast<long long>(file->position);
        break;
    case MSPACK_SYS_SEEK_END:
        base = static_cast<long long>(size);
        break;
    default:
        return -1;
    }
    const long long target = base + static_cast<long long>(offset);
    if (target < 0 || target > static_cast<long long>(size))
        return -1;
    file->position = static_cast<std::size_t>(target);
    return 0;
}

off_t tellFile(mspack_file *handle)
{
    return static_cast<off_t>(reinterpret_cast<MemoryFile *>(handle)->position);
}

void message(mspack_file *, const char *, ...) {}

void *allocate(mspack_system *, size_t bytes)
{
    return std::malloc(bytes);
}

void release(void *pointer)
{
    std::free(pointer);
}

// libmspack passes the source first and the destination second, the reverse of memmove, so the
// arguments change places.
void copy(void *from, void *to, size_t bytes)
{
    std::memmove(to, from, bytes);
}

mspack_system memorySystem()
{
    mspack_system system{};
    system.open = openFile;
    system.close = closeFile;
    system.read = readFile;
    system.write = writeFile;
    system.seek = seekFile;
    system.tell = tellFile;
    system.message = message;
    system.alloc = allocate;
    system.free = release;
    system.copy = copy;
    system.null_ptr = nullptr;
    return system;
}

// Each signature is 8 bytes followed by the literal's terminating zero. hasSzddSignature therefore
// gives the length explicitly, to leave that zero out of the comparison.
constexpr char signature[] = "SZDD\x88\xF0\x27\x33";
constexpr char qbasicSignature[] = "SZ \x88\xF0\x27\x33\xD1";

const char *nameOf(MemoryFile &file)
{
    return reinterpret_cast<const char *>(&file);
}

} // namespace

bool hasSzddSignature(std::string_view file)
{
    return file.starts_with(std::string_view(signature, 8)) ||
           file.starts_with(std::string_view(qbasicSignature, 8));
}

Expansion expandSzdd(std::string_view file, std::size_t maxExpanded)
{
    Expansion result;
    // Plain data is passed through as a success, under the same size limit as expanded data.
    if (!hasSzddSignature(file)) {
        if (file.size() > maxExpanded) {
            result.error = "it is too large";
            return result;
        }
        result.ok = true;
        result.bytes.assign(file);
        return result;
    }
    // The decompressor keeps a pointer to this object. Declared before it, the system is destroyed
    // after it and is still there when the decompressor is released.
    mspack_system system = memorySystem();
    std::unique_ptr<msszdd_decompressor, void (*)(msszdd_decompressor *)> decompressor(
        mspack_create_szdd_decompressor(&system), mspack_destroy_szdd_decompressor);
    if (!decompressor) {
        result.error = "the decompressor could not be made";
        return result;
    }
    MemoryFile input{file, nullptr, 0, 0, 0};
    msszddd_header *header = decompressor->open(decompressor.get(), nameOf(input));
    if (!header) {
        result.error = "it is damaged";
        return result;
    }
    // The length comes from the file's header, so it is checked before a buffer of that size is
    // made. The header belongs to the decompressor and is closed on this way out too.
    const off_t announced = header->length;
    if (announced < 0 || static_cast<unsigned long long>(announced) > maxExpanded) {
        decompressor->close(decompressor.get(), header);
        result.error = "it is damaged";
        return result;
    }
    std::string expanded(static_cast<std::size_t>(announced), '\0');
    // The buffer already has its full size and limit equals it: writeFile fills it in place and
    // does not grow it.
    MemoryFile output{{}, &expanded, 0, expanded.size(), 0};
    const int status = decompressor->extract(decompressor.get(), header, nameOf(output));
    // Closed before the status is examined, so this one call serves both success and failure.
    decompressor->close(decompressor.get(), header);
    // A good status alone is not enough: data that ends early leaves written below the announced
    // length, and the rest of the buffer would be zero bytes.
    if (status != MSPACK_ERR_OK || output.written != expanded.size()) {
        result.error = "it is damaged";
        return result;
    }
    result.ok = true;
    result.bytes = std::move(expanded);
    return result;
}

} // namespace zandle::libraries
