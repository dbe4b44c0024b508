/*
 * Registers a light's colour, intensity and shadow switch as its named fields.
 */
#include "platform/render/Light.h"

#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void Light::describe(TypeBuilder<Light>& t)
{
    t.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

} // namespace gh
