/*
 * Turns a group 4 bit stream into ARGB32 rows, describing each line by the columns where its
 * colour changes relative to the line above. The code strings are expanded once into lookup
 * tables, so a run code is found with a single 13-bit peek. DecodeG4 asks ReadMode for the next
 * mode, calls ReadRun twice when the mode is horizontal, and collects the changes in cur. It then
 * paints the row and copies cur to ref for the next line. One BitReader holds the position
 * throughout, so codes must be read strictly in stream order.
 */
#include "imaging/codecs/G4Decoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace img::codec {

namespace {

// A run length with its code written as the characters 0 and 1, first transmitted bit first.
struct Code {
    int run;
    const char* bits;
};

// Run-length codes of T.4, shared by group 3 and group 4: terminating codes 0-63, make-up codes
// by 64 up to 1728, and the extended make-up codes 1792-2560 common to both colours.
const Code kWhite[] = {
    {0, "00110101"}, {1, "000111"}, {2, "0111"}, {3, "1000"}, {4, "1011"}, {5, "1100"}, {6, "1110"}, {7, "1111"},
    {8, "10011"}, {9, "10100"}, {10, "00111"}, {11, "01000"}, {12, "001000"}, {13, "000011"}, {14, "110100"},
    {15, "110101"}, {16, "101010"}, {17, "101011"}, {18, "0100111"}, {19, "0001100"}, {20, "0001000"},
    {21, "0010111"}, {22, "0000011"}, {23, "0000100"}, {24, "0101000"}, {25, "0101011"}, {26, "0010011"},
    {27, "0100100"}, {28, "0011000"}, {29, "00000010"}, {30, "00000011"}, {31, "00011010"}, {32, "00011011"},
    {33, "00010010"}, {34, "00010011"}, {35, "00010100"}, {36, "00010101"}, {37, "00010110"}, {38, "00010111"},
    {39, "00101000"}, {40, "00101001"}, {41, "00101010"}, {42, "00101011"}, {43, "00101100"}, {44, "00101101"},
    {45, "00000100"}, {46, "00000101"}, {47, "00001010"}, {48, "00001011"}, {49, "01010010"}, {50, "01010011"},
    {51, "01010100"}, {52, "01010101"}, {53, "00100100"}, {54, "00100101"}, {55, "01011000"}, {56, "01011001"},
    {57, "01011010"}, {58, "01011011"}, {59, "01001010"}, {60, "01001011"}, {61, "00110010"}, {62, "00110011"},
    {63, "00110100"},
    {64, "11011"}, {128, "10010"}, {192, "010111"}, {256, "0110111"}, {320, "00110110"}, {384, "00110111"},
    {448, "01100100"}, {512, "01100101"}, {576, "01101000"}, {640, "01100111"}, {704, "011001100"},
    {768, "011001101"}, {832, "011010010"}, {896, "011010011"}, {960, "011010100"}, {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"}, {1280, "011011001"}, {1344, "011011010"},
    {1408, "011011011"}, {1472, "010011000"}, {1536, "010011001"}, {1600, "010011010"}, {1664, "011000"},
    {1728, "010011011"},
};
const Code kBlack[] = {
    {0, "0000110111"}, {1, "010"}, {2, "11"}, {3, "10"}, {4, "011"}, {5, "0011"}, {6, "0010"}, {7, "00011"},
    {8, "000101"}, {9, "000100"}, {10, "0000100"}, {11, "0000101"}, {12, "0000111"}, {13, "00000100"},
    {14, "00000111"}, {15, "000011000"}, {16, "0000010111"}, {17, "0000011000"}, {18, "0000001000"},
    {19, "00001100111"}, {20, "00001101000"}, {21, "00001101100"}, {22, "00000110111"}, {23, "00000101000"},
    {24, "00000010111"}, {25, "00000011000"}, {26, "000011001010"}, {27, "000011001011"}, {28, "000011001100"},
    {29, "000011001101"}, {30, "000001101000"}, {31, "000001101001"}, {32, "000001101010"}, {33, "000001101011"},
    {34, "000011010010"}, {35, "000011010011"}, {36, "000011010100"}, {37, "000011010101"}, {38, "000011010110"},
    {39, "000011010111"}, {40, "000001101100"}, {41, "000001101101"}, {42, "000011011010"}, {43, "000011011011"},
    {44, "000001010100"}, {45, "000001010101"}, {46, "000001010110"}, {47, "000001010111"}, {48, "000001100100"},
    {49, "000001100101"}, {50, "000001010010"}, {51, "000001010011"}, {52, "000000100100"}, {53, "000000110111"},
    {54, "000000111000"}, {55, "000000100111"}, {56, "000000101000"}, {57, "000001011000"}, {58, "000001011001"},
    {59, "000000101011"}, {60, "000000101100"}, {61, "000001011010"}, {62, "000001100110"}, {63, "000001100111"},
    {64, "0000001111"}, {128, "000011001000"}, {192, "000011001001"}, {256, "000001011011"}, {320, "000000110011"},
    {384, "000000110100"}, {448, "000000110101"}, {512, "0000001101100"}, {576, "0000001101101"},
    {640, "0000001001010"}, {704, "0000001001011"}, {768, "0000001001100"}, {832, "0000001001101"},
    {896, "0000001110010"}, {960, "0000001110011"}, {1024, "0000001110100"}, {1088, "0000001110101"},
    {1152, "0000001110110"}, {1216, "0000001110111"}, {1280, "0000001010010"}, {1344, "0000001010011"},
    {1408, "0000001010100"}, {1472, "0000001010101"}, {1536, "0000001011010"}, {1600, "0000001011011"},
    {1664, "0000001100100"}, {1728, "0000001100101"},
};
const Code kExtended[] = {
    {1792, "00000001000"}, {1856, "00000001100"}, {1920, "00000001101"}, {1984, "000000010010"},
    {2048, "000000010011"}, {2112, "000000010100"}, {2176, "000000010101"}, {2240, "000000010110"},
    {2304, "000000010111"}, {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};

// The longest run code has 13 bits; a longer one would make the shift in Fill negative.
constexpr int kLookupBits = 13;

struct Entry {
    short length = 0;   // 0: no code starts with these bits
    short run = 0;
};
using Table = std::array<Entry, 1 << kLookupBits>;

// Enters each code at every index that begins with its bits, so whatever follows the code in the
// stream does not matter. White run 2 is 0111: v = 7, len = 4, shift = 9, which fills indexes 3584
// to 4095. Indexes no code reaches keep length 0.
void Fill(Table& t, const Code* codes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        int len = 0, v = 0;
        for (const char* p = codes[i].bits; *p; ++p, ++len)
            v = (v << 1) | (*p == '1');
        const int shift = kLookupBits - len;
        for (int k = 0; k < (1 << shift); ++k)
            t[size_t((v << shift) | k)] = Entry{short(len), short(codes[i].run)};
    }
}

const Table& Lookup(bool black)
{
    // Built on the first call and shared afterwards. The extended make-up codes go into both
    // tables because they are the same for either colour.
    static const auto tables = [] {
        std::array<Table, 2> t{};
        Fill(t[0], kWhite, std::size(kWhite));
        Fill(t[0], kExtended, std::size(kExtended));
        Fill(t[1], kBlack, std::size(kBlack));
        Fill(t[1], kExtended, std::size(kExtended));
        return t;
    }();
    return tables[black ? 1 : 0];
}

class BitReader {
public:
    BitReader(const uchar* d, qsizetype n) : d_(d), n_(n) {}
    // The next count bits (count <= 24) as a number; past the end reads as zeros.
    unsigned peek(int count) const
    {
        // Four bytes are gathered and the bits already used are shifted out at the top. At most 7
        // are lost, so 25 remain, enough for 24. At pos_ 11 with count 3, the window starts at
        // byte 1, moves left by 3, then right by 29. A count of 0 would shift by 32, which is
        // undefined, so ask for at least 1.
        const qint64 byte = pos_ >> 3;
        quint32 window = 0;
        for (int i = 0; i < 4; ++i)
            window = (window << 8) | (byte + i < n_ ? d_[byte + i] : 0u);
        return (window << (pos_ & 7)) >> (32 - count);
    }
    void skip(int count) { pos_ += count; }
    // Ending exactly on the last bit is still valid. Since peek pads with zeros, callers test this
    // after skip to reject a code completed by padding.
    bool overrun() const { return pos_ > qint64(n_) * 8; }
private:
    const uchar* d_;
    qsizetype n_;
    qint64 pos_ = 0;
};

// One run of a colour: make-up codes then one terminating code. -1 on a broken code.
int ReadRun(BitReader& in, bool black)
{
    const Table& t = Lookup(black);
    int total = 0;
    // A white run of 100 is 11011 (64) followed by 00010101 (36). A multiple of 64 still needs the
    // terminating code for 0. The limit of 64 codes keeps total at or below 163840, so it cannot
    // overflow.
    for (int guard = 0; guard < 64; ++guard) {
        const Entry e = t[in.peek(kLookupBits)];
        if (e.length == 0)
            return -1;
        in.skip(e.length);
        if (in.overrun())
            return -1;
        total += e.run;
        if (e.run < 64)
            return total;
    }
    return -1;
}

enum class Mode { Pass, Horizontal, V0, VR1, VR2, VR3, VL1, VL2, VL3, End, Bad };

// Matches one mode code and consumes it. No code is the beginning of another, so at most one entry
// fits: with 000011 in front, v >> 6 is 3 and gives VR2. Twelve zero bits match nothing, so
// reading past the data ends in Bad.
Mode ReadMode(BitReader& in)
{
    const unsigned v = in.peek(12);
    struct { unsigned prefix; int len; Mode mode; } static const kModes[] = {
        {0b1, 1, Mode::V0}, {0b011, 3, Mode::VR1}, {0b010, 3, Mode::VL1}, {0b001, 3, Mode::Horizontal},
        {0b0001, 4, Mode::Pass}, {0b000011, 6, Mode::VR2}, {0b000010, 6, Mode::VL2},
        {0b0000011, 7, Mode::VR3}, {0b0000010, 7, Mode::VL3}, {0b000000000001, 12, Mode::End},
    };
    for (const auto& m : kModes) {
        if ((v >> (12 - m.len)) == m.prefix) {
            in.skip(m.len);
            return in.overrun() ? Mode::Bad : m.mode;
        }
    }
    return Mode::Bad;
}

} // namespace

std::optional<QImage> DecodeG4(const uchar* data, qsizetype size, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage im(width, height, QImage::Format_ARGB32);
    if (im.isNull())
        return std::nullopt;
    BitReader in(data, size);
    // Changing elements of the line above and of this line; the line above the first is all white.
    std::vector<int> ref{width, width, width}, cur;
    ref.reserve(size_t(width) + 4);
    cur.reserve(size_t(width) + 4);
    const size_t maxChanges = size_t(width) + 2;
    for (int y = 0; y < height; ++y) {
        cur.clear();
        // Starting left of column 0 lets a change at column 0 of the line above count as being to
        // the right of a0.
        int a0 = -1;
        bool black = false;
        size_t bi = 0;                              // search start in ref, only moves forward
        while (a0 < width) {
            // b1: first change on the line above right of a0 with the colour opposite to a0's;
            // changes at even indexes turn to black, odd ones back to white.
            while (bi > 0 && ref[bi - 1] > a0)
                --bi;
            // Stepping back is needed because the colour adjustment below may have passed a change
            // that is still right of a0. With changes at 10 and 12, VL3 gives a1 = 7, the black
            // search takes 12, and another VL3 gives 9; the next white search must return to 10.
            while (ref[bi] <= a0 && ref[bi] < width)
                ++bi;
            // A white a0 needs an even index and a black one an odd index. At the width the parity
            // no longer matters, as the line's end serves as b1 for both colours.
            if ((bi % 2 == 1) != black && ref[bi] < width)
                ++bi;
            const int b1 = ref[bi];
            const int b2 = ref[std::min(bi + 1, ref.size() - 1)];
            const Mode m = ReadMode(in);
            int a1;
            switch (m) {
            case Mode::Pass:
                // The run continues below b2 in the same colour, so no change is recorded and
                // black stays as it is. b2 is always greater than a0 here, so the line advances.
                a0 = b2;
                continue;
            case Mode::Horizontal: {
                // The run in the current colour comes first, and the two declarators are evaluated
                // in that order. After both runs the colour is the same as before, so black is not
                // flipped.
                const int r1 = ReadRun(in, black), r2 = ReadRun(in, !black);
                const int start = std::max(a0, 0);
                if (r1 < 0 || r2 < 0 || qint64(start) + r1 + r2 > width)
                    return std::nullopt;
                cur.push_back(start + r1);
                cur.push_back(start + r1 + r2);
                a0 = start + r1 + r2;
                break;
            }
            case Mode::V0: a1 = b1; goto vertical;
            case Mode::VR1: a1 = b1 + 1; goto vertical;
            case Mode::VR2: a1 = b1 + 2; goto vertical;
            case Mode::VR3: a1 = b1 + 3; goto vertical;
            case Mode::VL1: a1 = b1 - 1; goto vertical;
            case Mode::VL2: a1 = b1 - 2; goto vertical;
            case Mode::VL3: a1 = b1 - 3;
            vertical:
                // A change may coincide with a0, giving a run of zero length, but may not lie
                // before it. This keeps cur in ascending order, which the search in ref and the
                // painting rely on.
                if (a1 < std::max(a0, 0) || a1 > width)
                    return std::nullopt;
                cur.push_back(a1);
                a0 = a1;
                black = !black;
                break;
            // An end code met before all lines are decoded fails the whole picture, as does a bad
            // one. Whatever follows the last line is not read.
            default:
                return std::nullopt;
            }
            // Horizontal codes with two zero runs add changes without moving a0, so the list needs
            // its own bound.
            if (cur.size() > maxChanges)
                return std::nullopt;
        }
        // Paint the line from its changes.
        QRgb* row = reinterpret_cast<QRgb*>(im.scanLine(y));
        int x = 0;
        bool isBlack = false;
        // Changes 3 and 5 at width 8 paint columns 0-2 white, 3-4 black and 5-7 white. A repeated
        // column paints nothing but still flips the colour.
        for (int c : cur) {
            const int end = std::min(c, width);
            if (end > x) {
                std::fill(row + x, row + end, isBlack ? 0xFF000000u : 0xFFFFFFFFu);
                x = end;
            }
            isBlack = !isBlack;
        }
        // A line that ends with a pass code has no change at the width, so its last run is painted
        // here.
        std::fill(row + x, row + width, isBlack ? 0xFF000000u : 0xFFFFFFFFu);
        ref.assign(cur.begin(), cur.end());
        // Entries equal to the width stop the search for b1 and leave one more to read as b2, even
        // when cur is empty.
        ref.push_back(width);
        ref.push_back(width);
        ref.push_back(width);
    }
    return im;
}

} // namespace img::codec
