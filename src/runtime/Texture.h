#pragma once
// A decoded picture (a downloaded profile photo, a generated flag) drawn in the object's rect.
// The picture is shared: many slots may show the same download.
#include <memory>
#include <vector>

#include "runtime/IHttpClient.h"
#include "runtime/Widget.h"

namespace rt {

class Texture : public Widget {
public:
    const std::shared_ptr<const Picture>& GetPicture() const { return m_picture; }
    void SetPicture(std::shared_ptr<const Picture> picture) { m_picture = std::move(picture); }
    void SetPicture(Picture picture) { m_picture = std::make_shared<const Picture>(std::move(picture)); }
    bool HasPicture() const { return m_picture && m_picture->width > 0 && m_picture->height > 0; }

    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const override;

private:
    std::shared_ptr<const Picture> m_picture;
};

}  // namespace rt
