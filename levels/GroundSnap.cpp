#include "levels/GroundSnap.h"

#include "levels/TerrainGenerator.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"

void GroundSnap::describe(gh::TypeBuilder<GroundSnap>& t)
{
    t.field("offset", &GroundSnap::offset);
}

void GroundSnap::awake()
{
    // Snapping again would read the place back through the parent's matrix and could move it by rounding.
    const bool placed = m_prepared && transform().position() == m_preparedAt;
    m_prepared = false;
    if (!placed)
        snap();
}

void GroundSnap::prepare()
{
    if (!gh::Preparable::wakesWithScene(object()))
        return;
    snap();
    m_prepared = true;
    m_preparedAt = transform().position();
}

void GroundSnap::snap()
{
    if (auto* terrain = scene().findComponent<TerrainGenerator>(true))
    {
        glm::vec3 p = transform().position();
        p.y = terrain->heightAt(p.x, p.z) + offset;
        transform().setPosition(p);
    }
}
