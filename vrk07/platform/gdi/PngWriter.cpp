#include <vrk07/platform/gdi/detail/PngWriter.h>

#include <libdeflate.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vrk::gdi {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel bytes are read as words");

constexpr int kLevel = 1; // libdeflate's fastest; the "up" filter does most of the work

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Making a compressor and touching fresh buffers costs about as much as compressing a
// chart, so each thread keeps one of each for the next image (small images only, so that
// a huge one is not held on to).
struct Scratch
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    std::vector<unsigned char> filtered;
    std::vector<unsigned char> packed;
    static constexpr std::size_t kKeep = std::size_t{16} << 20;

    void Trim()
    {
        if (filtered.capacity() > kKeep) {
            std::vector<unsigned char>().swap(filtered);
        }
        if (packed.capacity() > kKeep) {
            std::vector<unsigned char>().swap(packed);
        }
    }
};

Scratch& ThreadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

void Put32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// One row as PNG scan line: the filter type, then R, G, B of each pixel, each byte minus the
// byte above it ("up"; the first row has nothing above it and is stored as it is). The bytes
// of a pixel are subtracted in one word without borrows between them; the word, byte-swapped,
// holds the unused byte, then R, G, B, and is written one byte early. Going right to left, the
// unused byte lands where the pixel before puts its B next (and, for the first pixel, where the
// filter type goes last).
void FilterRow(const uint32_t* row, const uint32_t* above, int width, unsigned char* out)
{
    unsigned char* o = out; // pixel x's word goes to o + 3x: its R at out + 1 + 3x
    if (above == nullptr) {
        for (int x = width - 1; x >= 0; --x) {
            const uint32_t w = __builtin_bswap32(row[x]);
            std::memcpy(o + 3 * x, &w, 4);
        }
        out[0] = 0; // none
        return;
    }
    if (std::memcmp(row, above, static_cast<std::size_t>(width) * 4) == 0) {
        std::memset(out + 1, 0, static_cast<std::size_t>(width) * 3);
        out[0] = 2; // up
        return;
    }
    constexpr uint32_t kHigh = 0x80808080u;
    for (int x = width - 1; x >= 0; --x) {
        const uint32_t a = row[x];
        const uint32_t b = above[x];
        const uint32_t d = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
        const uint32_t w = __builtin_bswap32(d);
        std::memcpy(o + 3 * x, &w, 4);
    }
    out[0] = 2; // up
}

// Filters and compresses the image into scratch.packed; the size of the zlib stream, or 0.
std::size_t Compress(const uint32_t* pixels, int width, int height, int stride, Scratch& scratch)
{
    if (pixels == nullptr || width < 1 || height < 1 || stride < width * 4 || width > (1 << 24) ||
        height > (1 << 24)) {
        return 0;
    }
    if (!scratch.compressor) {
        scratch.compressor.reset(libdeflate_alloc_compressor(kLevel));
        if (!scratch.compressor) {
            return 0;
        }
    }
    const std::size_t line = static_cast<std::size_t>(width) * 3 + 1;
    const std::size_t raw = line * static_cast<std::size_t>(height);
    const std::size_t bound = libdeflate_zlib_compress_bound(scratch.compressor.get(), raw);
    try {
        scratch.filtered.resize(raw + 1);
        scratch.packed.resize(bound);
    } catch (const std::bad_alloc&) {
        scratch.Trim();
        return 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    const uint32_t* above = nullptr;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride));
        FilterRow(row, above, width, scratch.filtered.data() + line * static_cast<std::size_t>(y));
        above = row;
    }
    return libdeflate_zlib_compress(scratch.compressor.get(), scratch.filtered.data(), raw,
                                    scratch.packed.data(), bound);
}

// Signature and IHDR chunk.
constexpr std::size_t kHeadSize = 8 + 12 + 13;
void Head(int width, int height, unsigned char out[kHeadSize])
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(out, kSignature, 8);
    unsigned char* chunk = out + 8;
    Put32(chunk, 13);
    std::memcpy(chunk + 4, "IHDR", 4);
    Put32(chunk + 8, static_cast<uint32_t>(width));
    Put32(chunk + 12, static_cast<uint32_t>(height));
    chunk[16] = 8; // bits per channel
    chunk[17] = 2; // RGB
    chunk[18] = 0; // deflate
    chunk[19] = 0; // adaptive filtering (each row names its filter)
    chunk[20] = 0; // no interlace
    Put32(chunk + 21, libdeflate_crc32(0, chunk + 4, 17));
}

// The IDAT chunk around the stream: its length and type before, its check value after.
void IdatFrame(const unsigned char* stream, std::size_t size, unsigned char before[8],
               unsigned char after[4])
{
    Put32(before, static_cast<uint32_t>(size));
    std::memcpy(before + 4, "IDAT", 4);
    Put32(after, libdeflate_crc32(libdeflate_crc32(0, before + 4, 4), stream, size));
}

const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

} // namespace

bool EncodePng(const uint32_t* pixels, int width, int height, int stride,
               std::vector<unsigned char>& file)
{
    Scratch& scratch = ThreadScratch();
    const std::size_t packed = Compress(pixels, width, height, stride, scratch);
    if (packed == 0) {
        scratch.Trim();
        return false;
    }
    unsigned char head[kHeadSize];
    unsigned char before[8];
    unsigned char after[4];
    Head(width, height, head);
    IdatFrame(scratch.packed.data(), packed, before, after);
    try {
        file.resize(kHeadSize + 8 + packed + 4 + sizeof kEnd);
    } catch (const std::bad_alloc&) {
        scratch.Trim();
        return false;
    }
    unsigned char* p = file.data();
    std::memcpy(p, head, kHeadSize);
    std::memcpy(p + kHeadSize, before, 8);
    std::memcpy(p + kHeadSize + 8, scratch.packed.data(), packed);
    std::memcpy(p + kHeadSize + 8 + packed, after, 4);
    std::memcpy(p + kHeadSize + 12 + packed, kEnd, sizeof kEnd);
    scratch.Trim();
    return true;
}

bool WritePng(const uint32_t* pixels, int width, int height, int stride, const std::string& path)
{
    Scratch& scratch = ThreadScratch();
    const std::size_t packed = Compress(pixels, width, height, stride, scratch);
    if (packed == 0) {
        scratch.Trim();
        return false;
    }
    unsigned char head[kHeadSize];
    unsigned char before[8];
    unsigned char after[4];
    Head(width, height, head);
    IdatFrame(scratch.packed.data(), packed, before, after);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f != nullptr;
    if (written) {
        written =
            std::fwrite(head, 1, kHeadSize, f) == kHeadSize && std::fwrite(before, 1, 8, f) == 8 &&
            std::fwrite(scratch.packed.data(), 1, packed, f) == packed &&
            std::fwrite(after, 1, 4, f) == 4 && std::fwrite(kEnd, 1, sizeof kEnd, f) == sizeof kEnd;
        written = std::fclose(f) == 0 && written;
    }
    scratch.Trim();
    return written;
}

} // namespace vrk::gdi
