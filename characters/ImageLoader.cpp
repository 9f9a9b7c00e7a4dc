/*
 * Asks the gallery for a picture and, in the callback, decodes it, hands it to the raw image as a
 * texture and sets the fitter's aspect ratio.
 */
#include "characters/ImageLoader.h"

#include <optional>
#include <string>

#include "engine/Debug.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/services/GalleryPicker.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"

namespace characters {

void ImageLoader::PickImage(int maxSize) {
    engine::Ref<ImageLoader> self(this);
    auto permission = engine::GalleryPicker::Get().PickImage(
        [self, maxSize](const std::optional<std::string>& path) {
            engine::Debug::Log("Image path: " + path.value_or(""));
            // The answer may come after this component is gone, and a cancelled pick has no path;
            // either way the display stays as it was.
            if (!self || !path) return;
            auto bitmap = engine::Bitmap::Load(*path, maxSize);
            if (!bitmap || bitmap->empty()) {
                engine::Debug::Log("Couldn't load texture from " + *path);
                return;
            }
            // Worked out before the bitmap is moved into the texture; 400 x 300 gives about 1.33.
            float aspect = static_cast<float>(bitmap->width) / static_cast<float>(bitmap->height);
            if (self->rawImageDisplay)
                self->rawImageDisplay->texture =
                    engine::Texture::FromBitmap(std::move(*bitmap), *path);
            if (self->imageFitter) self->imageFitter->aspectRatio = aspect;
        },
        "", "image/*");
    engine::Debug::Log(std::string("Permission result: ") + engine::PermissionName(permission));
}

}  // namespace characters
