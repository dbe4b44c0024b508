/*
 * Sets the cargo on the truck's bed once, then each physics step checks whether the truck jumped
 * and, if so, moves the packages along. awake() collects the packages; fixedUpdate() holds them
 * still until a truck is found, loads them in that step, and from then on compares the truck with
 * the pose and motion noted by remember(). Positions on the bed are worked out in the truck's own
 * axes and turned into world poses when a package is placed.
 */
#include "gameplay/CargoLoader.h"

#include "driving/TruckBed.h"
#include "gameplay/PlayerTag.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Farther than this from where its own motion would have taken it in one step, the truck was put there
/// by code: its motion moves it well under this in a step, bumps included.
constexpr float kPutElsewhereMetres = 1.0f;
// Compared with the turn left over after the truck's own spin is taken off, not with the whole
// turn.
constexpr float kPutElsewhereRadians = 0.2f;

/// A package's box in its own axes, scaled: half extents and the box's centre.
struct Footprint
{
    glm::vec3 half{0.5f};
    glm::vec3 center{0.0f};
};

Footprint footprintOf(const gh::SceneObject& package)
{
    const glm::vec3 scale = package.transform().lossyScale();
    Footprint f;
    // Without a box collider the package counts as a unit cube stretched by its scale, centred on
    // its origin.
    f.half = 0.5f * scale;
    if (const auto* box = package.getComponent<gh::BoxCollider>())
    {
        f.half = 0.5f * box->size * scale;
        f.center = box->center() * scale;
    }
    return f;
}

float angleBetween(const glm::quat& a, const glm::quat& b)
{
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps a rounding
    // excess from making acos return NaN.
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}
} // namespace

void CargoLoader::describe(gh::TypeBuilder<CargoLoader>& t)
{
    t.field("clearance", &CargoLoader::clearance)
        .field("spacing", &CargoLoader::spacing)
        .property("packagesOnBed", &CargoLoader::packagesOnBed)
        .check(
            [](CargoLoader& c, gh::LoadContext& ctx)
            {
                if (c.clearance < 0.0f || c.spacing < 0.0f)
                    ctx.fail("clearance and spacing must not be negative");
            });
}

void CargoLoader::awake()
{
    // Direct children only, and the list is not extended later.
    for (gh::SceneObject* child : object().children())
        if (child->getComponent<gh::RigidBody>())
        {
            Package p;
            p.object = gh::Handle<gh::SceneObject>(child);
            p.waitPosition = child->transform().position();
            p.waitRotation = child->transform().rotation();
            m_packages.push_back(p);
        }
}

void CargoLoader::fixedUpdate()
{
    if (!m_loaded)
    {
        if (gh::SceneObject* truck = findPlayerTruck())
        {
            load(*truck);
            // Noted in the loading step too, so the next step has a pose to compare with.
            remember(*truck);
        }
        else
        {
            holdStill();
        }
        return;
    }
    gh::SceneObject* truck = m_truck.get();
    if (!truck || !truck->activeInHierarchy())
        return;
    // Must come before remember(), which overwrites the old truck pose and the bed poses that
    // carryAlong() needs.
    if (wasPutElsewhere(*truck))
        carryAlong(*truck);
    remember(*truck);
}

gh::SceneObject* CargoLoader::findPlayerTruck() const
{
    TruckBed* bed = findOnPlayer<TruckBed>(scene());
    // Both components are required here because load(), remember() and moveWithTruck() dereference
    // them unchecked.
    return bed && bed->object().getComponent<gh::RigidBody>() ? &bed->object() : nullptr;
}

void CargoLoader::load(gh::SceneObject& truck)
{
    // Set even when there are no packages, so the search for a truck ends here.
    m_loaded = true;
    m_truck = gh::Handle<gh::SceneObject>(&truck);
    std::vector<gh::SceneObject*> packages;
    for (const Package& p : m_packages)
        if (gh::SceneObject* o = p.object.get())
            packages.push_back(o);
    if (packages.empty())
        return;

    // A grid on the bed floor, rows front to back, as near square as the bed allows: more packages across
    // when the rows would not fit along the bed, never more than fit across (a bed with no room for them all
    // gets them squeezed). Each package stands in the middle of its cell; a last, shorter row is centred.
    const TruckBed& bed = *truck.getComponent<TruckBed>();
    glm::vec3 largest(0.0f);
    for (gh::SceneObject* p : packages)
        largest = glm::max(largest, 2.0f * footprintOf(*p).half);
    const int n = static_cast<int>(packages.size());
    // n items need n sizes and n - 1 gaps, so one gap is added to the room before dividing. Room
    // 2.0, size 0.6 and spacing 0.05 give 2.05 / 0.65, so 3 fit. At least 1 keeps the divisions
    // below valid.
    auto fit = [this](float room, float size)
    { return std::max(1, static_cast<int>(std::floor((room + spacing) / (size + spacing)))); };
    const int fitAcross = fit(bed.innerSize.x, largest.x), fitAlong = fit(bed.innerSize.y, largest.z);
    const int square = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    // For 10 packages with 6 fitting across and 2 along, the square guess is 4, but two rows need
    // 5 across, so the grid is 5 by 2.
    const int across = std::min(std::max(square, (n + fitAlong - 1) / fitAlong), std::min(fitAcross, n));
    const int rows = (n + across - 1) / across;
    const float cellX = bed.innerSize.x / static_cast<float>(across);
    const float cellZ = bed.innerSize.y / static_cast<float>(rows);

    const gh::Transform& t = truck.transform();
    for (int k = 0; k < n; ++k)
    {
        gh::SceneObject& package = *packages[static_cast<size_t>(k)];
        const int row = k / across, column = k % across;
        const int inRow = std::min(across, n - row * across);
        const Footprint f = footprintOf(package);
        // Columns spread evenly about the centre line: three in a row sit at -1, 0 and 1 cells, a
        // lone last one at 0. Rows start at the bed's +z end.
        const glm::vec3 boxCenter(bed.floorCenter.x + (static_cast<float>(column) - 0.5f * (inRow - 1)) * cellX,
                                  bed.floorCenter.y + clearance + f.half.y,
                                  bed.floorCenter.z + 0.5f * bed.innerSize.y -
                                      (static_cast<float>(row) + 0.5f) * cellZ);
        // The package lies square with the truck, so its box centre is offset along the truck's axes.
        package.transform().setPosition(t.transformPoint(boxCenter - f.center));
        package.transform().setRotation(t.rotation());
        // Comes after the placing, because the velocity depends on where the package is.
        moveWithTruck(truck, package);
    }
}

bool CargoLoader::isOnBed(const gh::SceneObject& truck, gh::SceneObject& package) const
{
    const TruckBed& bed = *truck.getComponent<TruckBed>();
    const Footprint f = footprintOf(package);
    const glm::vec3 boxCenter = package.transform().position() + package.transform().rotation() * f.center;
    const glm::vec3 d = truck.transform().inverseTransformPoint(boxCenter) - bed.floorCenter;
    // Only the box centre is tested sideways, so a package may overhang the wall and still count.
    // With walls of 0.5 and a half height of 0.3, one standing on the wall tops has its centre at
    // 0.8, under the limit of 1.1.
    return std::abs(d.x) <= 0.5f * bed.innerSize.x && std::abs(d.z) <= 0.5f * bed.innerSize.y && d.y >= 0.0f &&
           d.y <= bed.wallHeight + 2.0f * f.half.y;
}

int CargoLoader::packagesOnBed() const
{
    const gh::SceneObject* truck = m_truck.get();
    if (!truck || !truck->getComponent<TruckBed>())
        return 0;
    int count = 0;
    for (const Package& p : m_packages)
        if (gh::SceneObject* o = p.object.get(); o && !o->destroyRequested() && isOnBed(*truck, *o))
            ++count;
    return count;
}

bool CargoLoader::wasPutElsewhere(const gh::SceneObject& truck) const
{
    const gh::Transform& t = truck.transform();
    const glm::vec3 expected = m_truckPosition + m_truckVelocity * gh::Time::kFixedStep;
    // Taking off the expected turn keeps a fast spin from looking like a jump. A truck that turns
    // less than expected gives a negative value, which never passes the limit.
    const float turned = angleBetween(t.rotation(), m_truckRotation) - m_truckSpin * gh::Time::kFixedStep;
    return glm::distance(t.position(), expected) > kPutElsewhereMetres || turned > kPutElsewhereRadians;
}

void CargoLoader::carryAlong(gh::SceneObject& truck)
{
    const gh::Transform& t = truck.transform();
    for (const Package& p : m_packages)
        if (gh::SceneObject* o = p.object.get(); o && p.onBed)
        {
            o->transform().setPosition(t.transformPoint(p.bedPosition));
            o->transform().setRotation(t.rotation() * p.bedRotation);
            moveWithTruck(truck, *o);
        }
}

void CargoLoader::remember(const gh::SceneObject& truck)
{
    const gh::Transform& t = truck.transform();
    const glm::quat toTruck = glm::inverse(t.rotation());
    for (Package& p : m_packages)
    {
        gh::SceneObject* o = p.object.get();
        // Refreshed every step, so a package that has fallen off is left behind at the next jump.
        p.onBed = o && !o->destroyRequested() && isOnBed(truck, *o);
        if (p.onBed)
        {
            p.bedPosition = t.inverseTransformPoint(o->transform().position());
            // Multiplying by the truck's new rotation in carryAlong() undoes this inverse and
            // gives the world rotation back.
            p.bedRotation = toTruck * o->transform().rotation();
        }
    }
    const gh::RigidBody& body = *truck.getComponent<gh::RigidBody>();
    m_truckPosition = t.position();
    m_truckRotation = t.rotation();
    m_truckVelocity = body.velocity();
    m_truckSpin = glm::length(body.angularVelocity());
}

void CargoLoader::moveWithTruck(const gh::SceneObject& truck, gh::SceneObject& package)
{
    auto* rb = package.getComponent<gh::RigidBody>();
    if (!rb)
        return;
    // From the truck's transform, not its physics body: code may have just moved the one and not the other.
    const gh::RigidBody& body = *truck.getComponent<gh::RigidBody>();
    const gh::Transform& t = truck.transform();
    const glm::vec3 centerOfMass = t.position() + t.rotation() * body.centerOfMass();
    const glm::vec3 spin = body.angularVelocity();
    // A turning truck moves each point of its bed differently. With a spin of 1 rad/s about +y, a
    // package 2 m behind the centre of mass gets an extra -2 m/s along x.
    rb->setVelocity(body.velocity() + glm::cross(spin, package.transform().position() - centerOfMass));
    rb->setAngularVelocity(spin);
}

void CargoLoader::holdStill()
{
    for (const Package& p : m_packages)
        if (gh::SceneObject* o = p.object.get())
        {
            o->transform().setPosition(p.waitPosition);
            o->transform().setRotation(p.waitRotation);
            if (auto* rb = o->getComponent<gh::RigidBody>())
            {
                // Speed picked up while waiting would otherwise remain although the pose is reset.
                rb->setVelocity(glm::vec3(0.0f));
                rb->setAngularVelocity(glm::vec3(0.0f));
            }
        }
}
