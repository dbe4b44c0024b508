#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <string>
#include <vector>

namespace gh
{
class Label;
}

/// The garage's caption: the name of the truck on the turntable and a line of its tuning (power, top
/// speed, drive), read from the shown truck's drive model whenever another truck is shown.
class ShowroomInfo : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ShowroomInfo>& t);
    void update() override;

    std::vector<gh::Handle<gh::SceneObject>> trucks; ///< the showroom objects, in roster order
    std::vector<std::string> names;                  ///< their display names, same order
    gh::Handle<gh::Label> nameLabel;
    gh::Handle<gh::Label> tuningLabel;

private:
    int m_shown = -1;
};
