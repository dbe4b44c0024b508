#pragma once

namespace gh
{

class TypeRegistry;

/// Registers the canvas classes: Canvas, RectTransform, Image, Label, Button, Slider, CanvasGroup,
/// ColorPicker.
void registerUiTypes(TypeRegistry& types);

} // namespace gh
