#pragma once
// Plays a GIF file in the UI, looping: frames are decoded one at a time with giflib (the file's
// index data is held, one byte per pixel per frame, plus one RGBA canvas) and shown through a
// texture that a UI RawImage displays: `image`, or else a RawImage on the same object.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/gif/GifDecoder.h"
#include "engine/ui/RawImage.h"

namespace engine {

class GifPreviewPlayer : public Component {
  public:
    /// Delay used for frames whose GIF delay is 0 or 1 hundredth (as browsers do), in seconds.
    float minimumFrameSeconds = 0.02f;
    /// The UI image that shows the frames (set by the scene); null: a RawImage on this object.
    Ref<RawImage> image;

    GifPreviewPlayer() = default;
    GifPreviewPlayer(const GifPreviewPlayer&) = delete;
    ~GifPreviewPlayer() override;

    /// Starts playing the GIF at `path` from its first frame, looping; the image's colour
    /// becomes white so the frames show untinted (a scene may tint the empty image meanwhile).
    /// False (with a log line, and whatever was playing stopped) when the file cannot be read
    /// as a GIF.
    bool Play(const std::string& path);
    /// Stops and keeps the frame shown.
    void Stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    /// The frame being shown (0-based), -1 before Play.
    int currentFrame() const { return m_decoder.current(); }
    int frameCount() const { return m_decoder.frameCount(); }
    /// Times the clip has started over since Play.
    int loopsPlayed() const { return m_loopsPlayed; }
    /// The texture that holds the frame being shown; null before Play.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }

    void Update() override;

  private:
    void ShowNext();
    void Attach();

    GifDecoder m_decoder;
    std::shared_ptr<Texture> m_texture;
    bool m_playing = false;
    double m_frameEnds = 0;  // real time at which the frame shown ends
    int m_loopsPlayed = 0;
};

}  // namespace engine
