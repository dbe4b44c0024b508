/*
 * Exposes the measures of the load space as fields and checks them on loading, naming the truck in
 * each failure message.
 */
#include "driving/TruckBed.h"

#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeBuilder.h"

void TruckBed::describe(gh::TypeBuilder<TruckBed>& t)
{
    t.field("floorCenter", &TruckBed::floorCenter)
        .field("innerSize", &TruckBed::innerSize)
        .field("wallHeight", &TruckBed::wallHeight)
        .check(
            [](TruckBed& bed, gh::LoadContext& ctx)
            {
                // The default size is zero, so a bed that leaves innerSize out fails here, as does
                // a NaN.
                if (!(bed.innerSize.x > 0.0f && bed.innerSize.y > 0.0f))
                    ctx.fail("truck '" + bed.object().name() + "': TruckBed innerSize must be above 0 both ways");
                // Zero passes, which allows a bed without walls.
                if (!(bed.wallHeight >= 0.0f))
                    ctx.fail("truck '" + bed.object().name() + "': TruckBed wallHeight must not be negative");
            });
}
