/*
 * Creates attachments by name and binds regions and meshes to the atlas region found under their
 * path. The lookup comes first, so a failed one creates no attachment and leaves the reason in the
 * error text. Clipping polygons have no texture and skip the lookup.
 */
#include "Platform/Skeleton/AttachmentLoader.h"

#include "Platform/Skeleton/Atlas.h"

namespace ZEL::Platform::Skeleton {
namespace {

// A null atlas is reported just like an unknown path. The error text is written only on failure,
// so a success leaves its old content.
AtlasRegion* FindRegion(Atlas* atlas, const std::string& path, std::string& error) {
    AtlasRegion* region = atlas ? atlas->findRegion(path) : nullptr;
    if (!region)
        error = "region \"" + path + "\" is not in the atlas";
    return region;
}

} // namespace

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(Skin&, const std::string& name,
                                                                             const std::string& path,
                                                                             std::string& error) {
    AtlasRegion* region = FindRegion(mAtlas, path, error);
    if (!region)
        return nullptr;
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->setPath(path);
    // Only the pointer is stored here; corners and texture coordinates still wait for
    // updateRegion, once the caller has set the size and placement.
    attachment->setRegion(region);
    return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(Skin&, const std::string& name,
                                                                         const std::string& path,
                                                                         std::string& error) {
    AtlasRegion* region = FindRegion(mAtlas, path, error);
    if (!region)
        return nullptr;
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->setPath(path);
    attachment->setRegion(region);
    return attachment;
}

std::unique_ptr<ClippingAttachment> AtlasAttachmentLoader::newClippingAttachment(Skin&, const std::string& name,
                                                                                 std::string&) {
    return std::make_unique<ClippingAttachment>(name);
}

} // namespace ZEL::Platform::Skeleton
