#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Keeps its object's forward axis pointing at `target`, with the world's up as up.
class DirectionalArrow : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<DirectionalArrow>& t);
    void update() override;

    gh::Handle<gh::SceneObject> target; ///< the place the arrow points to
};
