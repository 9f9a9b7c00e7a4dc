/*
 * Reads a whole GIF through giflib, then composites its frames one by one onto a single RGBA
 * canvas. Open() checks the file and gathers each frame's delay, transparency and disposal, which
 * Next() relies on without checking again. Next() only moves forward, because each picture builds
 * on the canvas the previous one left. Decode() runs a temporary decoder through one full pass and
 * copies the canvas after each step.
 */
#include "engine/gif/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "engine/Files.h"

namespace engine {
namespace {

// Read position in the caller's bytes, handed to giflib as its user data. It can live on the stack
// of Open() because DGifSlurp reads everything before Open() returns.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

// Copies what is left when fewer than `n` bytes remain: with 10 left and 16 asked for, it returns
// 10, and giflib treats the short count as a read error.
int ReadBytes(GifFileType* gif, GifByteType* buf, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    const size_t left = r->bytes->size() - r->pos;
    const size_t k = std::min(left, static_cast<size_t>(std::max(n, 0)));
    std::memcpy(buf, r->bytes->data() + r->pos, k);
    r->pos += k;
    return static_cast<int>(k);
}

bool Failed(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Owns the giflib handle, so each early return in Open() closes it through the destructor.
struct GifDecoder::File {
    GifFileType* gif = nullptr;
    int loops = -1;
    std::vector<GraphicsControlBlock> control;
    ~File() {
        int e = 0;
        if (gif) DGifCloseFile(gif, &e);
    }
};

GifDecoder::GifDecoder() = default;
GifDecoder::~GifDecoder() = default;

bool GifDecoder::Open(const std::vector<uint8_t>& bytes, std::string* error) {
    // The old file goes first, so a failed Open() leaves the decoder closed.
    m_file.reset();
    m_current = -1;
    Reader reader{&bytes};
    int err = 0;
    auto file = std::make_unique<File>();
    file->gif = DGifOpen(&reader, ReadBytes, &err);
    if (!file->gif) return Failed(error, std::string("not a GIF: ") + GifErrorString(err));
    GifFileType* gif = file->gif;
    if (DGifSlurp(gif) != GIF_OK)
        return Failed(error, std::string("bad GIF: ") + GifErrorString(gif->Error));
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->ImageCount <= 0)
        return Failed(error, "empty GIF");
    for (int i = 0; i < gif->ImageCount; ++i) {
        // Next() uses the frame's own colour map or else the global one without a null check, so
        // one of them must exist.
        if (!gif->SavedImages[i].ImageDesc.ColorMap && !gif->SColorMap)
            return Failed(error, "frame without colours");
        GraphicsControlBlock gcb{};
        // A frame without a graphics control block keeps no transparent index, a zero delay and
        // unspecified disposal.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        file->control.push_back(gcb);
    }
    // giflib files the loop extension under the first image (or at the end of the file).
    auto findLoops = [&](const ExtensionBlock* blocks, int n) {
        // The name and the count are neighbouring blocks, hence the pairs. The count is stored low
        // byte first: bytes 44 and 1 give 44 + 256 = 300. A later match replaces an earlier one.
        for (int b = 0; b + 1 < n; ++b) {
            const ExtensionBlock& e = blocks[b];
            const ExtensionBlock& sub = blocks[b + 1];
            if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount >= 11 &&
                std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount >= 3)
                file->loops = sub.Bytes[1] | (sub.Bytes[2] << 8);
        }
    };
    findLoops(gif->SavedImages[0].ExtensionBlocks, gif->SavedImages[0].ExtensionBlockCount);
    findLoops(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    // Handed over only after every check has passed.
    m_file = std::move(file);
    m_canvas.width = gif->SWidth;
    m_canvas.height = gif->SHeight;
    m_canvas.rgba.assign(static_cast<size_t>(gif->SWidth) * gif->SHeight * 4, 0);
    m_pendingDisposal = DISPOSAL_UNSPECIFIED;
    return true;
}

bool GifDecoder::OpenFile(const std::string& path, std::string* error) {
    auto text = Files::ReadAll(path);
    if (!text) {
        m_file.reset();
        return Failed(error, "cannot read " + path);
    }
    std::vector<uint8_t> bytes(text->begin(), text->end());
    return Open(bytes, error);
}

bool GifDecoder::isOpen() const {
    return m_file != nullptr;
}
int GifDecoder::width() const {
    return m_file ? m_file->gif->SWidth : 0;
}
int GifDecoder::height() const {
    return m_file ? m_file->gif->SHeight : 0;
}
int GifDecoder::frameCount() const {
    return m_file ? m_file->gif->ImageCount : 0;
}
int GifDecoder::loops() const {
    return m_file ? m_file->loops : -1;
}
int GifDecoder::delay(int i) const {
    return m_file && i >= 0 && i < frameCount() ? m_file->control[i].DelayTime : 0;
}

const GifFrame& GifDecoder::Next() {
    if (!m_file) return m_canvas;
    GifFileType* gif = m_file->gif;
    const int w = gif->SWidth, h = gif->SHeight;
    const size_t stride = static_cast<size_t>(w) * 4;
    // Undo the previous frame as its disposal asks.
    if (m_current >= 0) {
        // m_current still names the frame drawn last, whose rectangle is the one to undo.
        const GifImageDesc& d = gif->SavedImages[m_current].ImageDesc;
        if (m_pendingDisposal == DISPOSE_BACKGROUND) {
            // Clears to transparent, clipped to the canvas: with height 100, a frame at top 90 and
            // 20 rows high clears rows 90 to 99.
            for (int y = std::max(0, d.Top); y < std::min(h, d.Top + d.Height); ++y)
                for (int x = std::max(0, d.Left); x < std::min(w, d.Left + d.Width); ++x)
                    std::memset(&m_canvas.rgba[y * stride + static_cast<size_t>(x) * 4], 0, 4);
        } else if (m_pendingDisposal == DISPOSE_PREVIOUS && !m_saved.empty()) {
            m_canvas.rgba = m_saved;
        }
    }
    m_current = (m_current + 1) % gif->ImageCount;
    // A new pass starts from an empty canvas, so nothing of the last frame shows through the
    // first.
    if (m_current == 0) std::fill(m_canvas.rgba.begin(), m_canvas.rgba.end(), 0);
    const SavedImage& img = gif->SavedImages[m_current];
    const GraphicsControlBlock& gcb = m_file->control[m_current];
    m_pendingDisposal = gcb.DisposalMode;
    // Must be saved after the previous frame is undone and before this one is drawn.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) m_saved = m_canvas.rgba;
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = img.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        const int cy = d.Top + y;
        if (cy < 0 || cy >= h) continue;
        const GifByteType* src = img.RasterBits + static_cast<size_t>(y) * d.Width;
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x;
            const int idx = src[x];
            // Skipped pixels keep what the canvas already shows. Indices beyond the colour map are
            // skipped too, which keeps the lookup in bounds.
            if (cx < 0 || cx >= w || idx == gcb.TransparentColor || idx >= map->ColorCount)
                continue;
            uint8_t* p = &m_canvas.rgba[cy * stride + static_cast<size_t>(cx) * 4];
            p[0] = map->Colors[idx].Red;
            p[1] = map->Colors[idx].Green;
            p[2] = map->Colors[idx].Blue;
            p[3] = 255;
        }
    }
    return m_canvas;
}

std::optional<GifClip> GifDecoder::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
    GifDecoder d;
    if (!d.Open(bytes, error)) return std::nullopt;
    GifClip clip;
    clip.width = d.width();
    clip.height = d.height();
    clip.loops = d.loops();
    for (int i = 0; i < d.frameCount(); ++i) {
        // Next() returns the shared canvas, so the clip needs its own copy. A fresh decoder's call
        // number `i` composites frame `i`, which keeps pictures and delays in step.
        clip.frames.push_back(d.Next());
        clip.delays.push_back(d.delay(i));
    }
    return clip;
}

std::optional<GifClip> GifDecoder::DecodeFile(const std::string& path, std::string* error) {
    auto text = Files::ReadAll(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(text->begin(), text->end());
    return Decode(bytes, error);
}

}  // namespace engine
