#include "levels/GroundSnap.h"

#include "levels/TerrainGenerator.h"
#include "platform/core/Scene.h"

void GroundSnap::awake()
{
    if (auto* terrain = scene().findComponent<TerrainGenerator>(true))
    {
        glm::vec3 p = transform().position();
        p.y = terrain->heightAt(p.x, p.z) + offset;
        transform().setPosition(p);
    }
}
