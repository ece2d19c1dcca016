#pragma once
// The one texture loader of every skeleton atlas: each page picture becomes a texture of the
// resource manager, and the page's renderer object is that texture's TResource<Texture> handle
// (the manager owns it, so nothing is released here). Drawing code reads the handle's object
// each time, since a reload replaces it.
#include "Platform/Skeleton/Atlas.h"

namespace ZEL {

class Texture;
template <class T>
class TResource;

} // namespace ZEL

namespace ZEL::Platform::Skeleton {

class CustomTextureLoader : public TextureLoader {
public:
    // The program's single loader, alive from start-up to exit.
    static CustomTextureLoader& Instance();

    // Imports the picture again (reload, create-empty) and sets the GL filters from the page;
    // a picture that gives no texture prints one line and leaves the page without one.
    void load(AtlasPage& page, const std::string& path) override;
    void unload(void* rendererObject) override;

    // The texture handle that load stored on the page; null when the page has none.
    static ::ZEL::TResource<::ZEL::Texture>* PageTexture(const AtlasPage& page);
};

} // namespace ZEL::Platform::Skeleton
