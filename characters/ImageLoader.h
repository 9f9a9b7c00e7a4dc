#pragma once
// A small gallery loader: puts a picked image into a raw image with the right aspect ratio.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AspectRatioFitter;
class RawImage;
}  // namespace engine

namespace characters {

class ImageLoader : public engine::Component {
  public:
    engine::Ref<engine::RawImage> rawImageDisplay;
    engine::Ref<engine::AspectRatioFitter> imageFitter;

    /// Asks the gallery for an image and shows it, loaded with its longer side at most
    /// `maxSize`; a file that cannot be loaded logs "Couldn't load texture from " + path.
    void PickImage(int maxSize);
};

}  // namespace characters
