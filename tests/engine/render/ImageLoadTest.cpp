/*
 * Writes picture files, good and damaged, to disk and checks what the Bitmap and Sprite loaders
 * return and what they log. The fixture gives a test its own directory and an emptied log, and its
 * helpers make the pixels and write the bytes. Free functions build a JPEG with a chosen
 * orientation or overwrite size fields in sample pictures, so a file of a few bytes can declare a
 * huge picture. Refusals are checked by an empty result, mostly together with a log line naming
 * the path. Loops over several bad files must clear the log before each load, or an earlier line
 * could satisfy the check.
 */
#include "tests/support/TempDir.h"
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ImageLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep the directories of test processes running side by side
        // apart, so the removal in TearDown cannot take another test's files.
        dir = mugloo_test::TempRoot() /
              ("mugloo_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        Debug::Clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The left w / 2 columns are red and the rest blue: at width 7, columns 0 to 2 are red and 3
    // to 6 blue. Tests tell from this which side of a picture ended up where.
    static Bitmap TwoColour(int w, int h) {
        Bitmap b(w, h, Color::red());
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x) {
                // Green and alpha keep the values of the red fill, so only two channels need
                // writing.
                uint8_t* p = b.At(x, y);
                p[0] = 0;
                p[2] = 255;
            }
        return b;
    }
    fs::path dir;
};

TEST_F(ImageLoadTest, PngRoundTripKeepsEveryPixel) {
    Bitmap b = TwoColour(7, 5);
    // One partly transparent pixel makes the comparison cover alpha too. Colour must also come
    // back exactly, which a trip through premultiplied alpha could round.
    b.At(3, 2)[3] = 77;
    std::string p = (dir / "a.png").string();
    ASSERT_TRUE(b.SavePng(p));
    auto back = Bitmap::Load(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->rgba, b.rgba);
}

TEST_F(ImageLoadTest, BadFilesGiveALogLineAndNoImage) {
    Bitmap ok = TwoColour(32, 32);
    auto png = ok.EncodePng();
    ASSERT_FALSE(png.empty());
    std::string full(png.begin(), png.end());
    // A PNG header claiming 100000 x 100000 pixels, refused before decoding.
    std::string huge = full.substr(0, 33);
    // The width is the big-endian number at byte 16, after the 8-byte signature and the chunk's
    // 4-byte length and 4-byte name; the height follows at byte 20. 100000 is 0x000186a0.
    huge[16] = 0, huge[17] = 1, huge[18] = (char)0x86, huge[19] = (char)0xa0;
    huge[20] = 0, huge[21] = 1, huge[22] = (char)0x86, huge[23] = (char)0xa0;
    struct Case {
        const char* name;
        std::string bytes;
        bool create;
    };
    for (const Case& c :
         {Case{"missing.png", "", false}, Case{"empty.png", "", true},
          Case{"truncated.png", full.substr(0, full.size() / 2), true},
          Case{"text.png", "this is not a picture at all", true}, Case{"huge.png", huge, true},
          Case{"fake.jpg", std::string("\xff\xd8\xff\xe0garbage", 11), true}}) {
        // The missing case gets a path in the directory but no file; the others are written first,
        // even when they hold no bytes.
        std::string p = c.create ? Write(c.name, c.bytes) : (dir / c.name).string();
        Debug::Clear();
        EXPECT_FALSE(Bitmap::Load(p)) << c.name;
        EXPECT_TRUE(Debug::Contains(p)) << c.name << " should be named in the log";
        EXPECT_FALSE(Sprite::FromFile(p)) << c.name;
        EXPECT_TRUE(Debug::Contains("Couldn't load texture from " + p)) << c.name;
    }
}

// A JPEG whose EXIF says "rotate 90 degrees clockwise to view" (orientation 6).
std::string JpegWithOrientation(const Bitmap& b, int orientation) {
    // The surface borrows the pixels of `b` without copying them, so `b` must outlive it, and
    // freeing the surface leaves them alone. The cast is there because SDL takes a non-const
    // pointer; saving only reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(b.rgba.data()), b.width, b.height,
                                           32, b.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::string tmp =
        (mugloo_test::TempRoot() / ("mugloo_jpg_" + std::to_string(::getpid()))).string();
    IMG_SaveJPG(s, tmp.c_str(), 95);
    SDL_FreeSurface(s);
    std::string jpg = *Files::ReadAll(tmp);
    fs::remove(tmp);
    // APP1 "Exif": little-endian TIFF header, one IFD entry (0x0112 SHORT 1 = orientation).
    std::string tiff("II*\0\x08\0\0\0", 8);
    // Explicit lengths are needed in these pieces because a plain C string would end at its first
    // zero byte.
    tiff += std::string("\x01\0", 2);                    // one entry
    tiff += std::string("\x12\x01\x03\0\x01\0\0\0", 8);  // tag, SHORT, count 1
    // The value field is four bytes wide and a SHORT sits in its first two, low byte first, so the
    // orientation is followed by three zeros.
    tiff += std::string(1, static_cast<char>(orientation)) + std::string("\0\0\0", 3);
    tiff += std::string("\0\0\0\0", 4);  // no next IFD
    std::string app1 = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the TIFF part is
    // 26 bytes and the Exif prefix 6, so the length is 34, written high byte first as 0x00 0x22.
    size_t len = app1.size() + 2;
    std::string seg = std::string("\xff\xe1", 2) + static_cast<char>(len >> 8) +
                      static_cast<char>(len & 0xff) + app1;
    // The first two bytes are the start-of-image marker, which has to stay first; the new segment
    // goes straight after it, ahead of the encoder's own segments.
    return jpg.substr(0, 2) + seg + jpg.substr(2);
}

TEST_F(ImageLoadTest, LargePhotoIsScaledDownToTheLimit) {
    std::string p = Write("big.jpg", JpegWithOrientation(TwoColour(6000, 4000), 1));
    auto b = Bitmap::Load(p, 1024);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 1024);
    // The longer side becomes 1024 and the other follows in proportion: 4000 x 1024 / 6000 =
    // 682.67, rounded to 683.
    EXPECT_EQ(b->height, 683);
    EXPECT_GT(b->GetPixel(10, 300).r, 0.9f);
    EXPECT_GT(b->GetPixel(1000, 300).b, 0.9f);
}

TEST_F(ImageLoadTest, JpegExifOrientationIsApplied) {
    std::string p = Write("photo.jpg", JpegWithOrientation(TwoColour(40, 20), 6));
    auto b = Bitmap::Load(p);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->width, 20);
    ASSERT_EQ(b->height, 40);
    // Turned clockwise: the left (red) half is now on top.
    Color top = b->GetPixel(10, 5), bottom = b->GetPixel(10, 34);
    // The colours meet between rows 19 and 20. Rows 5 and 34 lie well away from there, and the
    // limits are loose because JPEG does not keep colours exactly.
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.b, 0.2f);
    EXPECT_GT(bottom.b, 0.8f);
    EXPECT_LT(bottom.r, 0.2f);
}

std::string ReadData(const std::string& name) {
    // A sample that cannot be read becomes an empty string, which then fails as a picture that
    // does not load or a marker that is not found.
    return Files::ReadAll(std::string(MUGLOO_TEST_DATA) + "/pictures/" + name).value_or("");
}

// `bytes` with `with` written over the bytes that follow the first `marker`.
std::string PatchAfter(std::string bytes, const std::string& marker, const std::string& with) {
    const size_t at = bytes.find(marker);
    EXPECT_NE(at, std::string::npos) << "marker not found";
    // Overwriting instead of inserting keeps the file's length, so offsets and chunk sizes
    // elsewhere in it still hold. Without a marker the bytes come back unchanged and the test is
    // already marked as failed.
    if (at != std::string::npos) bytes.replace(at + marker.size(), with.size(), with);
    return bytes;
}

TEST_F(ImageLoadTest, EveryAcceptedFormatLoads) {
    const std::string jpeg = JpegWithOrientation(TwoColour(6, 4), 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"red.gif", ReadData("red.gif")}, Case{"red.bmp", ReadData("red.bmp")},
          Case{"red.tiff", ReadData("red.tiff")},
          Case{"red-lossless.webp", ReadData("red-lossless.webp")},
          Case{"red-lossy.webp", ReadData("red-lossy.webp")},
          Case{"red-alpha.webp", ReadData("red-alpha.webp")}, Case{"two.jpg", jpeg},
          // Bytes after the end of the picture (padding) are harmless.
          Case{"padded.jpg", jpeg + std::string(16, '\0')}}) {
        Debug::Clear();
        auto b = Bitmap::Load(Write(c.name, c.bytes));
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->width, 6) << c.name;
        EXPECT_EQ(b->height, 4) << c.name;
        // The pixel is in the red left half of the 6 x 4 picture, and the limit leaves room for
        // lossy formats.
        EXPECT_GT(b->GetPixel(1, 1).r, 0.8f) << c.name;
    }
}

// Tiny files whose headers declare huge pictures are refused before any decoder allocates
// for them, whatever the format; so are formats the loader does not take and cut-off JPEGs.
TEST_F(ImageLoadTest, HeadersDeclaringHugePicturesAndCutOffPicturesAreRefused) {
    const std::string jpeg = JpegWithOrientation(TwoColour(64, 64), 1);
    const size_t sof = jpeg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    std::string hugeJpeg = jpeg;
    // After the two marker bytes come a 2-byte length and a 1-byte precision, so height and width
    // start at offset 5, two bytes each. 60000 is 0xea60.
    hugeJpeg.replace(sof + 5, 4, "\xea\x60\xea\x60");  // 60000 x 60000
    std::string hugePng = [&] {
        auto png = TwoColour(8, 8).EncodePng();
        std::string s(png.begin(), png.end());
        s.replace(16, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8));  // 30000 x 30000
        return s;
    }();
    // 29 bytes: a screen and an image of 65535 x 65535.
    const std::string hugeGif(
        "GIF89a\xff\xff\xff\xff\x00\x00\x00,\0\0\0\0\xff\xff\xff\xff\x00\x02\x02\x4c\x01\x00;", 29);
    // BMP and TIFF store these sizes as 32-bit numbers with the low byte first.
    const std::string le30000("\x30\x75\0\0", 4);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    for (const Case& c : {
             // Formats store sizes differently, hence the different limits. Lossless WebP packs
             // width and height less one into 14 bits each, so all ones means 16384; lossy WebP
             // stores the size itself, giving 16383; the extended canvas uses 24 bits less one, so
             // 0x00ffff means 65536.
             Case{"huge.png", hugePng, "unsupported size 30000x30000"},
             Case{"huge.jpg", hugeJpeg, "unsupported size 60000x60000"},
             Case{"huge.gif", hugeGif, "unsupported size 65535x65535"},
             Case{"huge-image.gif",
                  PatchAfter(ReadData("red.gif"), std::string(",\0\0\0\0", 5), "\xff\xff\xff\xff"),
                  "unsupported size 65535x65535"},
             Case{"huge.bmp",
                  PatchAfter(ReadData("red.bmp"), std::string("(\0\0\0", 4), le30000 + le30000),
                  "unsupported size 30000x30000"},
             Case{"huge.tiff",
                  PatchAfter(PatchAfter(ReadData("red.tiff"),
                                        std::string("\x00\x01\x04\x00\x01\0\0\0", 8), le30000),
                             std::string("\x01\x01\x04\x00\x01\0\0\0", 8), le30000),
                  "unsupported size 30000x30000"},
             Case{"huge-lossless.webp",
                  PatchAfter(ReadData("red-lossless.webp"), std::string("VP8L\x0f\0\0\0/", 9),
                             "\xff\xff\xff\x0f"),
                  "unsupported size 16384x16384"},
             Case{"huge-lossy.webp",
                  PatchAfter(ReadData("red-lossy.webp"), "\x9d\x01\x2a", "\xff\x3f\xff\x3f"),
                  "unsupported size 16383x16383"},
             Case{"huge-canvas.webp",
                  PatchAfter(ReadData("red-alpha.webp"), "VP8X",
                             std::string("\x0a\0\0\0\x10\0\0\0\xff\xff\x00\xff\xff\x00", 14)),
                  "unsupported size 65536x65536"},
             Case{"cut.jpg", jpeg.substr(0, jpeg.size() * 6 / 10), "the picture is cut off"},
             Case{"no-end.jpg", jpeg.substr(0, jpeg.size() - 2), "the picture is cut off"},
             Case{"huge.ppm", "P6\n30000 30000\n255\n\x01\x02\x03",
                  "not a PNG, JPEG, GIF, BMP, TIFF or WebP"},
             Case{"huge.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='90000' height='90000'/>",
                  "not a PNG, JPEG, GIF, BMP, TIFF or WebP"},
             Case{"sizeless.tiff", std::string("II*\0\x08\0\0\0\0\0\0\0\0\0", 14),
                  "no picture size"},
         }) {
        Debug::Clear();
        const std::string p = Write(c.name, c.bytes);
        EXPECT_FALSE(Bitmap::Load(p)) << c.name;
        // The reason is part of the check: a decoder failing later for some other cause would also
        // return no picture, but would not give this line.
        EXPECT_TRUE(Debug::Contains("Couldn't load image " + p + ": " + c.why))
            << c.name << ": " << (Debug::Lines().empty() ? "" : Debug::Lines().back());
    }
}

// Paths that name something other than a regular file are never read from.
TEST_F(ImageLoadTest, OnlyRegularFilesAreRead) {
    const std::string fifo = (dir / "fifo.png").string();
    // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a loader that opened
    // or read before checking the file's type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& p : {std::string("/dev/zero"), fifo, dir.string()}) {
        Debug::Clear();
        EXPECT_FALSE(Bitmap::Load(p)) << p;
        EXPECT_TRUE(
            Debug::Contains("Couldn't load image " + p + ": cannot read file (not a regular file)"))
            << p;
        EXPECT_FALSE(Bitmap::LoadSvg(p)) << p;
        EXPECT_FALSE(Bitmap::SvgSize(p)) << p;
    }
}

TEST_F(ImageLoadTest, SvgRasterisesAtTheAskedSizeWithStraightAlpha) {
    std::string p = Write("dot.svg",
                          "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                          "<ellipse cx='10' cy='5' rx='10' ry='5' fill='#ff0000'/></svg>");
    auto size = Bitmap::SvgSize(p);
    ASSERT_TRUE(size);
    EXPECT_DOUBLE_EQ(size->first, 20);
    auto b = Bitmap::LoadSvg(p, 80, 40);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 80);
    EXPECT_EQ(b->GetPixel(40, 20), Color::red());
    EXPECT_EQ(b->GetPixel(0, 0).a, 0);
    int edge = 0;
    for (int x = 0; x < 80; ++x) {
        // Row 1 crosses the ellipse close to its top, where the outline is shallow and leaves
        // partly covered pixels.
        Color c = b->GetPixel(x, 20 - 19);
        if (c.a > 0.1f && c.a < 0.9f) {
            ++edge;
            // With straight alpha a half-covered red pixel still has red 1; premultiplied it would
            // read about 0.5.
            EXPECT_GT(c.r, 0.95f) << "edge colour must not be darkened by premultiplication";
        }
    }
    // Without a partly covered pixel the loop above would have checked nothing.
    EXPECT_GT(edge, 0);
    // Sprite loading keeps the world size whatever the raster scale.
    Sprite::ClearCache();
    auto s = Sprite::Load(p, 10, 0, 4);
    ASSERT_TRUE(s);
    // The scale of 4 turns 20 pixels into 80, while the world width stays 20 / 10 = 2 units.
    EXPECT_EQ(s->texture->width(), 80);
    EXPECT_FLOAT_EQ(s->size().x, 2.0f);
    EXPECT_EQ(Sprite::Load(p, 10, 0, 4), s) << "cached";
    Debug::Clear();
    EXPECT_FALSE(Sprite::Load("no/such/art.svg"));
    EXPECT_TRUE(Debug::Contains("Couldn't load texture from"));
    EXPECT_FALSE(Bitmap::LoadSvg(Write("bad.svg", "<svg><unclosed")));
}

// A strip that fills its picture, rasterised at a size rounded from its own (a tile of the
// ground at 0.338 of its size: 1600 x 140 -> 541 x 47), is opaque to its four edges, and its
// sprite is as wide as the picture: tiles side by side show no seam.
TEST_F(ImageLoadTest, SvgAtARoundedSizeFillsItToTheEdgesAndKeepsItsWidth) {
    std::string p = Write("strip.svg",
                          "<svg xmlns='http://www.w3.org/2000/svg' width='1600' height='140' "
                          "viewBox='0 0 1600 140'><rect width='1600' height='140' "
                          "fill='#804020'/></svg>");
    // The two axes scale by slightly different factors: 541 / 1600 is 0.3381 but 47 / 140 is
    // 0.3357. One shared factor would leave a partly clear row or column at an edge.
    for (auto [w, h] : {std::pair{541, 47}, {540, 48}, {16, 2}}) {
        auto b = Bitmap::LoadSvg(p, w, h);
        ASSERT_TRUE(b);
        int clear = 0;  // edge pixels not wholly covered
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 1}) clear += b->GetPixel(x, y).a < 1;
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1}) clear += b->GetPixel(x, y).a < 1;
        EXPECT_EQ(clear, 0) << w << " x " << h;
    }
    // Its sprite keeps the picture's width in the world (16 units at 100 pixels a unit) when
    // the raster's width is rounded down (1600 x 0.412 = 659.2 -> 659), so that two tiles laid
    // 16 units apart meet.
    Sprite::ClearCache();
    auto tile = Sprite::Load(p, 100, 0, 0.412f);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->texture->width(), 659);
    // Dividing 659 by the nominal 41.2 pixels a unit would give about 15.995 units, a thin gap
    // between tiles.
    EXPECT_FLOAT_EQ(tile->size().x, 16.0f);
}

}  // namespace
