/*
 * Binds the driving component classes to the name strings under which the given registry holds
 * them. The complete class definitions are included here, so the header gets by with a forward
 * declaration of the registry.
 */
#include "driving/DrivingTypes.h"

#include "driving/BackButton.h"
#include "driving/CarController.h"
#include "driving/CarUserControl.h"
#include "driving/ChangeCameras.h"
#include "driving/ComputerDriver.h"
#include "driving/DirectionalArrow.h"
#include "driving/DriveCar.h"
#include "driving/EngineSound.h"
#include "driving/ForwardButton.h"
#include "driving/RotateX.h"
#include "driving/RotateY.h"
#include "driving/RotateZ.h"
#include "driving/Scroll.h"
#include "driving/ShadowScript.h"
#include "driving/SwipeRotate.h"
#include "driving/TruckBed.h"
#include "driving/WaypointCircuit.h"
#include "platform/reflect/TypeRegistry.h"

// The name is passed as a separate string, so renaming a class does not change its registered name
// unless the string is edited too. A new component needs both its include above and a line here.
void registerDrivingTypes(gh::TypeRegistry& types)
{
    types.add<CarController>("CarController");
    types.add<CarUserControl>("CarUserControl");
    types.add<ForwardButton>("ForwardButton");
    types.add<BackButton>("BackButton");
    types.add<WaypointCircuit>("WaypointCircuit");
    types.add<ComputerDriver>("ComputerDriver");
    types.add<ChangeCameras>("ChangeCameras");
    types.add<RotateX>("RotateX");
    types.add<RotateY>("RotateY");
    types.add<RotateZ>("RotateZ");
    types.add<Scroll>("Scroll");
    types.add<SwipeRotate>("SwipeRotate");
    types.add<DriveCar>("DriveCar");
    types.add<DirectionalArrow>("DirectionalArrow");
    types.add<ShadowScript>("ShadowScript");
    types.add<EngineSound>("EngineSound");
    types.add<TruckBed>("TruckBed");
}
