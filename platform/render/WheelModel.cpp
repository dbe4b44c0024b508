/*
 * Builds a wheel from two child objects, a tyre and a rim, when the component wakes, and destroys
 * them in onDestroy. Sizes and colours are read once, in awake, so changing a field later leaves
 * the built meshes and tyre material as they are. The handles in m_parts link the two steps.
 */
#include "platform/render/WheelModel.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gh
{

void WheelModel::describe(TypeBuilder<WheelModel>& t)
{
    t.field("radius", &WheelModel::radius)
        .field("width", &WheelModel::width)
        .field("rimSize", &WheelModel::rimSize)
        .field("tyreColor", &WheelModel::tyreColor)
        .field("rim", &WheelModel::rim);
}

void WheelModel::awake()
{
    // Cylinders stand along y; a quarter turn about z lays them along the axle (x).
    const glm::mat4 alongX = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    auto tyreMesh = std::make_shared<Mesh>();
    tyreMesh->append(*Mesh::cylinder(radius, width, 28), alongX);
    // A slightly wider rim cylinder: only its two faces show outside the tyre.
    auto rimMesh = std::make_shared<Mesh>();
    // With the default sizes the rim's radius is 0.48 * 0.64 = 0.3072 m. Each face lies 0.01 m
    // outside the tyre's, so the two never compete at the same depth.
    rimMesh->append(*Mesh::cylinder(radius * rimSize, width + 0.02f, 28), alongX);

    auto tyreMaterial = std::make_shared<Material>();
    tyreMaterial->color = tyreColor;
    tyreMaterial->glossiness = 0.05f;
    tyreMaterial->setAssetName("tyre");
    std::shared_ptr<Material> rimMaterial = rim;
    // Without a given material each wheel makes its own grey one, and the field stays null.
    if (!rimMaterial)
    {
        rimMaterial = std::make_shared<Material>();
        rimMaterial->color = {0.7f, 0.7f, 0.72f, 1.0f};
        rimMaterial->setAssetName("plain rim");
    }
    const std::pair<const char*, std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>> parts[] = {
        {"Tyre", {tyreMesh, tyreMaterial}}, {"Rim", {rimMesh, rimMaterial}}};
    for (const auto& [name, part] : parts)
    {
        SceneObject& child = scene().createObject(name);
        child.setParent(&object(), false);
        auto& r = child.addComponent<MeshRenderer>();
        r.mesh = part.first;
        r.setSharedMaterial(part.second);
        m_parts.emplace_back(&child);
    }
}

void WheelModel::onDestroy()
{
    // A handle that gives null has no child left to destroy.
    for (auto& part : m_parts)
        if (SceneObject* o = part.get())
            o->destroy();
    m_parts.clear();
}

} // namespace gh
