#pragma once

#include "platform/ui/Widget.h"

namespace gh
{

/// The moving picture of the house ad, drawn as quads across its rectangle: a truck rolling in on a
/// road at sunset, wheels turning, coins spinning by and exhaust puffs rising. `time` drives it.
class AdClipArt : public Widget
{
public:
    float time = 0.0f; ///< seconds since the clip began

    void draw(UiDrawContext& context) override;
};

} // namespace gh
