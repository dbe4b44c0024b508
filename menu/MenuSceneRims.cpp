/*
 * Puts one of six rim textures on the rim material and marks the chosen button. Each button
 * operation finds its own row in kRims through rowOf and hands that index to setRim, which uses it
 * for both texture and marker. tintRims changes the colour of the same material separately, so
 * texture and tint combine in either order.
 */
#include "menu/MenuScene.h"
#include "menu/RowOf.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/ColorPicker.h"

#include <iterator>

namespace
{
using M = MenuScene;

/// One rim button, in button order: the operation it calls and the texture it puts on the rim material.
struct Rim
{
    const char* operation;
    void (MenuScene::*op)();
    const char* textureName;
    std::shared_ptr<gh::Texture> MenuScene::*texture;
};

// Must stay constexpr, because rowOf searches it during compilation. The row order is also the
// order that rimMarkers has to follow.
constexpr Rim kRims[] = {
    {"GetJanta1", &M::GetJanta1, "texturaJanta1", &M::texturaJanta1},
    {"getJanta2", &M::getJanta2, "texturaJanta2", &M::texturaJanta2},
    {"getJanta3", &M::getJanta3, "texturaJanta3", &M::texturaJanta3},
    {"getJanta4", &M::getJanta4, "texturaJanta4", &M::texturaJanta4},
    {"getJanta5", &M::getJanta5, "texturaJanta5", &M::texturaJanta5},
    {"getJanta6", &M::getJanta6, "texturaJanta6", &M::texturaJanta6},
};
} // namespace

void MenuScene::describeRims(gh::TypeBuilder<MenuScene>& t)
{
    t.field("materialJanta1", &MenuScene::materialJanta1)
        .field("fcpJante", &MenuScene::fcpJante)
        .field("rimMarkers", &MenuScene::rimMarkers);
    for (const Rim& rim : kRims)
        t.field(rim.textureName, rim.texture).operation(rim.operation, rim.op);
}

// An index past the table changes nothing. The markers are updated even without a material, and a
// rimMarkers list shorter than the table is simply walked to its end.
void MenuScene::setRim(std::size_t rim)
{
    if (rim >= std::size(kRims))
        return;
    if (materialJanta1)
        materialJanta1->mainTexture = this->*kRims[rim].texture;
    for (std::size_t i = 0; i < rimMarkers.size(); ++i)
        setActive(rimMarkers[i], i == rim);
}

// Copies the picker's current colour once, so it has to be called again after the picker changes.
void MenuScene::tintRims()
{
    if (materialJanta1 && fcpJante)
        materialJanta1->color = fcpJante->color();
}

void MenuScene::GetJanta1()
{
    setRim(rowOf(kRims, &MenuScene::GetJanta1));
}

void MenuScene::getJanta2()
{
    setRim(rowOf(kRims, &MenuScene::getJanta2));
}

void MenuScene::getJanta3()
{
    setRim(rowOf(kRims, &MenuScene::getJanta3));
}

void MenuScene::getJanta4()
{
    setRim(rowOf(kRims, &MenuScene::getJanta4));
}

void MenuScene::getJanta5()
{
    setRim(rowOf(kRims, &MenuScene::getJanta5));
}

void MenuScene::getJanta6()
{
    setRim(rowOf(kRims, &MenuScene::getJanta6));
}
