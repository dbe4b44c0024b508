/*
 * Adds the canvas component classes to the type registry, each under a string equal to its C++
 * class name. The registry passed in is the only state touched, so the caller decides when the
 * names become available.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace gh
{

void registerUiTypes(TypeRegistry& types)
{
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<Image>("Image");
    types.add<Label>("Label");
    types.add<Button>("Button");
    types.add<Slider>("Slider");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<ColorPicker>("ColorPicker");
}

} // namespace gh
