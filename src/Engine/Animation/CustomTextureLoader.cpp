/*
 * Turns the picture of an atlas page into a texture handle stored on that page. load fetches the
 * file through the resource manager, puts the page's filters on the GL texture and records the
 * handle and the picture's size; PageTexture later casts the stored pointer back for drawing code.
 */
#include "Engine/Animation/CustomTextureLoader.h"

#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

namespace ZEL::Platform::Skeleton {
namespace {

CustomTextureLoader gLoader;

// Only these two page filters are carried over; any other leaves the texture's own.
GLint GLFilter(TextureFilter filter) {
    switch (filter) {
    case TextureFilter_Linear: return GL_LINEAR;
    case TextureFilter_MipMapNearestNearest: return GL_NEAREST;
    // 0 means "leave it alone": GL_LINEAR and GL_NEAREST are both non-zero, so load can test the
    // result directly.
    default: return 0;
    }
}

} // namespace

CustomTextureLoader& CustomTextureLoader::Instance() {
    return gLoader;
}

void CustomTextureLoader::load(AtlasPage& page, const std::string& path) {
    IResource* resource = GetSingleton<ResourceManager>()->LoadResource(path.c_str(), true, true);
    auto* handle = dynamic_cast<TResource<Texture>*>(resource);
    if (!handle || !handle->mData) {
        DebugPrint("ERROR! Couldn't load Spine atlas page %s \n", path.c_str());
        return;
    }
    Texture* texture = handle->mData;
    // Without a GL texture only the filters are skipped; the page still gets its handle and size.
    if (texture->mGLTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
        if (GLint mag = GLFilter(page.mMagFilter))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        if (GLint min = GLFilter(page.mMinFilter))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // PageTexture casts this untyped pointer straight back, so it must be the handle itself, not
    // the Texture inside.
    page.setRendererObject(handle);
    page.mWidth = texture->mWidth;
    page.mHeight = texture->mHeight;
}

void CustomTextureLoader::unload(void*) {}

TResource<Texture>* CustomTextureLoader::PageTexture(const AtlasPage& page) {
    return static_cast<TResource<Texture>*>(page.getRendererObject());
}

} // namespace ZEL::Platform::Skeleton
