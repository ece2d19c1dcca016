#pragma once
// Makes the attachments that a skeleton file describes and gives them their atlas regions.
#include "Platform/Skeleton/Attachment.h"

#include <memory>
#include <string>

namespace ZEL::Platform::Skeleton {

class Atlas;
class Skin;

class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // Each returns the new attachment, or null with the reason in `error`.
    virtual std::unique_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                                  const std::string& path, std::string& error) = 0;
    virtual std::unique_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name,
                                                              const std::string& path, std::string& error) = 0;
    virtual std::unique_ptr<ClippingAttachment> newClippingAttachment(Skin& skin, const std::string& name,
                                                                      std::string& error) = 0;
};

// Finds each region and mesh attachment's region in an atlas by the attachment's path.
class AtlasAttachmentLoader : public AttachmentLoader {
public:
    // The atlas is borrowed and must outlive every attachment made.
    explicit AtlasAttachmentLoader(Atlas* atlas) : mAtlas(atlas) {}

    std::unique_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                          const std::string& path, std::string& error) override;
    std::unique_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                      std::string& error) override;
    std::unique_ptr<ClippingAttachment> newClippingAttachment(Skin& skin, const std::string& name,
                                                              std::string& error) override;

private:
    Atlas* mAtlas;
};

} // namespace ZEL::Platform::Skeleton
