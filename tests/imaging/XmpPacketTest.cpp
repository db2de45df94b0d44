// The XMP packet told anew for the pixels saved: orientation and sizes in either of XMP's
// forms, everything else left as it was.
#include "imaging/codecs/XmpPacket.h"

#include <gtest/gtest.h>

using img::codec::XmpForSaving;

namespace {

TEST(XmpPacket, OrientationAndSizesAreToldAnewInBothForms)
{
    // The comparison is byte for byte, so the quote style and the blanks around an equals sign
    // must survive. In the element form the whitespace around the 3 goes with the old value, while
    // the blank inside the closing tag stays.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<rdf:Description tiff:Orientation="6" tiff:Make="Zcam"/>)",
         R"(<rdf:Description tiff:Orientation="1" tiff:Make="Zcam"/>)"},
        {R"(<rdf:Description tiff:Orientation = '8'/>)", R"(<rdf:Description tiff:Orientation = '1'/>)"},
        {"<tiff:Orientation>6</tiff:Orientation>", "<tiff:Orientation>1</tiff:Orientation>"},
        {"<tiff:Orientation>\n  3\n</tiff:Orientation >", "<tiff:Orientation>1</tiff:Orientation >"},
        {R"(<x exif:PixelXDimension="4000" exif:PixelYDimension="3000" tiff:ImageWidth="4000" tiff:ImageLength="3000"/>)",
         R"(<x exif:PixelXDimension="30" exif:PixelYDimension="20" tiff:ImageWidth="30" tiff:ImageLength="20"/>)"},
        {"<exif:PixelXDimension>4000</exif:PixelXDimension><exif:PixelYDimension>3000</exif:PixelYDimension>",
         "<exif:PixelXDimension>30</exif:PixelXDimension><exif:PixelYDimension>20</exif:PixelYDimension>"},
        // Names that only begin like them, and other properties, stay.
        {R"(<x tiff:OrientationX="6" mytiff:Orientation="6" dc:title="tiff:Orientation=&quot;6&quot;"/>)",
         R"(<x tiff:OrientationX="6" mytiff:Orientation="6" dc:title="tiff:Orientation=&quot;6&quot;"/>)"},
        {"<dc:title>Harbour é</dc:title>", "<dc:title>Harbour é</dc:title>"},
    };
    // Unequal sides expose a swap: 30 must land in PixelXDimension and ImageWidth, 20 in
    // PixelYDimension and ImageLength. Orientation becomes 1 whether it was 3, 6 or 8.
    for (const auto& c : cases)
        EXPECT_EQ(XmpForSaving(QByteArray(c.in), QSize(30, 20)), QByteArray(c.out)) << c.in;
}

TEST(XmpPacket, APacketThatIsNotUtf8IsLeftAsItWas)
{
    // In UTF-8 the byte E9 opens a three-byte sequence, but a quote follows it, so decoding fails.
    const QByteArray latin1("<x tiff:Orientation=\"6\" dc:title=\"caf\xe9\"/>");
    // Even the orientation stays 6 here, although the same attribute is rewritten in a valid
    // packet.
    EXPECT_EQ(XmpForSaving(latin1, QSize(3, 3)), latin1);
    EXPECT_TRUE(XmpForSaving(QByteArray(), QSize(3, 3)).isEmpty());
}

} // namespace
