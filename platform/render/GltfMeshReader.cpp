/*
 * Turns a glTF file into one Mesh in three stages: parse() loads the file or reuses the kept
 * model, Walk goes down the scene's nodes multiplying their transforms, and readPrimitive() checks
 * and copies the vertices and indices through AccessorView. The stages return false or nullptr and
 * put the reason in a string passed along by reference, to which readPart() and parse() add the
 * mesh's path. The kept model and its stamp are guarded by the mutex, while the walk runs outside
 * it on a shared pointer to the constant model.
 */
#include "platform/render/GltfMeshReader.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshCache.h"

// Images are never decoded here (textures come from our materials), so the loader needs no image codec.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

namespace gh
{

namespace
{

// Root nodes have depth 0, and a node at depth 64 is still read. The limit also ends the recursion
// when the children lists form a loop, which would otherwise run until the stack is full.
constexpr int kMaxNodeDepth = 64;

/// Reads a buffer file named by the glTF file, which must lie in the glTF file's folder or below it: a
/// file from the asset folder never makes the game read elsewhere.
bool readBufferFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* folder)
{
    // The loader passes the user data given to SetFsCallbacks back as `folder`, so it points to
    // the string set up in parse().
    const std::string& base = *static_cast<const std::string*>(folder);
    // With the folder "assets/truck", the path "assets/truck/body.bin" leaves "body.bin", which
    // passes, and "assets/truck/../x.bin" leaves "../x.bin", which does not. A path without the
    // folder in front leaves an empty string and is refused as well.
    const std::string relative = path.starts_with(base + "/") ? path.substr(base.size() + 1) : std::string();
    if (relative.empty() || relative.front() == '/' || relative == ".." || relative.starts_with("../") ||
        relative.find("/../") != std::string::npos || relative.ends_with("/.."))
    {
        *error = "buffer file '" + path + "' is outside the mesh's folder";
        return false;
    }
    return tinygltf::ReadWholeFile(out, error, path, nullptr);
}

/// Reads one accessor's elements as floats (`width` per element) or unsigned integers.
class AccessorView
{
public:
    // Checks the whole chain from accessor to buffer view to buffer once, so that real() and
    // integer() can read without checks of their own. The base pointer is set last, so a return
    // before that leaves it null for ok() to see. The view keeps pointers into the model and a
    // reference to the error string; both must outlive it.
    AccessorView(const tinygltf::Model& model, int index, std::string& error) : m_error(error)
    {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        {
            fail("an accessor index is out of range");
            return;
        }
        m_accessor = &model.accessors[index];
        if (m_accessor->sparse.isSparse)
        {
            fail("sparse accessors are not supported");
            return;
        }
        const int view = m_accessor->bufferView;
        if (view < 0 || view >= static_cast<int>(model.bufferViews.size()))
        {
            fail("an accessor has no buffer view");
            return;
        }
        const tinygltf::BufferView& v = model.bufferViews[view];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
        {
            fail("a buffer view names no buffer");
            return;
        }
        const std::vector<unsigned char>& data = model.buffers[v.buffer].data;
        m_size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(m_accessor->componentType));
        const int components = tinygltf::GetNumComponentsInType(m_accessor->type);
        if (m_size == 0 || components <= 0)
        {
            fail("an accessor has an unknown type");
            return;
        }
        m_components = static_cast<size_t>(components);
        // A stride of 0 means that the elements lie close together: a float VEC3 then advances 3 *
        // 4 = 12 bytes.
        m_stride = v.byteStride ? v.byteStride : m_size * m_components;
        const size_t start = v.byteOffset + m_accessor->byteOffset;
        const size_t count = m_accessor->count;
        // The last element needs its own bytes but no padding after it: 3 float VEC3 elements with
        // a stride of 16 need 2 * 16 + 12 = 44 bytes. Zero elements are handled apart because
        // count - 1 would wrap round.
        const size_t need = count == 0 ? 0 : (count - 1) * m_stride + m_size * m_components;
        // The start is compared first, so data.size() - start cannot wrap. The range must fit the
        // buffer view as well as the buffer, or an accessor could read bytes belonging to a
        // neighbouring view.
        if (start > data.size() || need > data.size() - start || v.byteOffset + v.byteLength > data.size() ||
            m_accessor->byteOffset + need > v.byteLength)
        {
            fail("an accessor reaches past its buffer");
            return;
        }
        m_base = data.data() + start;
    }

    // An accessor of 0 elements passes with a null base too, since an empty buffer may have no
    // data pointer. The other getters that use the accessor or the base rely on this check having
    // been made first.
    [[nodiscard]] bool ok() const { return m_base != nullptr || (m_accessor && m_accessor->count == 0); }
    [[nodiscard]] size_t count() const { return m_accessor ? m_accessor->count : 0; }
    [[nodiscard]] size_t components() const { return m_components; }
    [[nodiscard]] int componentType() const { return m_accessor->componentType; }

    // The caller keeps element below count() and component below components(); neither is checked
    // here.
    [[nodiscard]] float real(size_t element, size_t component) const
    {
        const unsigned char* at = m_base + element * m_stride + component * m_size;
        if (componentType() == TINYGLTF_COMPONENT_TYPE_FLOAT)
        {
            float value;
            // Copied byte by byte because the address need not be aligned for a float.
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        // Normalised integers (texture coordinates may come so).
        const double max = static_cast<double>((1ull << (8 * m_size)) - 1);
        // The largest value of the type becomes 1: an unsigned byte has max = 2^8 - 1 = 255, so
        // 128 gives about 0.502, and an unsigned short is divided by 65535.
        return static_cast<float>(static_cast<double>(integer(element, component)) / max);
    }

    [[nodiscard]] std::uint32_t integer(size_t element, size_t component) const
    {
        const unsigned char* at = m_base + element * m_stride + component * m_size;
        switch (componentType())
        {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            {
                std::uint32_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            default:
                return 0;
        }
    }

private:
    // Keeps the first message, so a later failure does not hide the cause already reported in the
    // shared string.
    void fail(const char* what)
    {
        if (m_error.empty())
            m_error = what;
    }

    std::string& m_error;
    const tinygltf::Accessor* m_accessor = nullptr;
    const unsigned char* m_base = nullptr;
    size_t m_size = 0;
    size_t m_components = 0;
    size_t m_stride = 0;
};

// The node's transform relative to its parent. A full matrix takes precedence; otherwise the parts
// are combined as translation * rotation * scale, so a point is scaled first and moved last: x = 1
// with scale 2 and translation 5 ends at 7. Parts that are absent leave the identity.
glm::mat4 localMatrix(const tinygltf::Node& node)
{
    if (node.matrix.size() == 16)
    {
        glm::mat4 m(1.0f);
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[i]); // column-major, like glm
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w, but glm's constructor takes w first, hence element 3
    // in front.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3)
        m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

/// COLOR_0 (RGB or RGBA; float, or normalised unsigned byte or short) into the vertices' colours; the
/// alpha is not used. Vertices keep white when the primitive has none.
bool readColors(const tinygltf::Primitive& primitive, const tinygltf::Model& model, std::vector<Vertex>& vertices,
                std::string& error)
{
    const auto it = primitive.attributes.find("COLOR_0");
    if (it == primitive.attributes.end())
        return true;
    AccessorView view(model, it->second, error);
    if (!view.ok())
        return false;
    const int type = view.componentType();
    const bool known = type == TINYGLTF_COMPONENT_TYPE_FLOAT || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                       type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // The counts must be equal because the loop below reads one colour for each vertex without a
    // further range check.
    if (!known || (view.components() != 3 && view.components() != 4) || view.count() != vertices.size())
    {
        error = "COLOR_0 must be VEC3 or VEC4 (float, unsigned byte or unsigned short) with one entry per position";
        return false;
    }
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].color = {view.real(i, 0), view.real(i, 1), view.real(i, 2)};
    return true;
}

/// One triangle primitive as our vertices and indices; false (and `error`) when it cannot be read.
bool readPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, Mesh& out, std::string& error)
{
    // A mode of -1 is tinygltf's value for a mode that was not set, and glTF's default is
    // triangles. Other modes count as success and leave `out` untouched, so one line primitive
    // does not make the whole mesh fail.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        return true; // lines and points draw nothing in this game
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end())
    {
        error = "a primitive has no POSITION";
        return false;
    }
    AccessorView positions(model, position->second, error);
    if (!positions.ok())
        return false;
    if (positions.components() != 3 || positions.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)
    {
        error = "POSITION must be float VEC3";
        return false;
    }
    std::vector<Vertex> vertices(positions.count());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].position = {positions.real(i, 0), positions.real(i, 1), positions.real(i, 2)};
    // Reads one optional attribute through `store`. When it is absent the vertices keep their
    // default values and the result is true; when it is present, its width and count must match
    // the positions, or the whole primitive fails.
    auto attribute = [&](const char* name, size_t width, auto&& store)
    {
        const auto it = primitive.attributes.find(name);
        if (it == primitive.attributes.end())
            return true;
        AccessorView view(model, it->second, error);
        if (!view.ok())
            return false;
        if (view.components() != width || view.count() != vertices.size())
        {
            error = std::string(name) + " must have one entry of " + std::to_string(width) + " per position";
            return false;
        }
        for (size_t i = 0; i < vertices.size(); ++i)
            store(vertices[i], view, i);
        return true;
    };
    // Remembered here because the normals can be computed only after the indices are known,
    // further down.
    const bool hasNormals = primitive.attributes.count("NORMAL") > 0;
    if (!attribute("NORMAL", 3,
                   [](Vertex& v, const AccessorView& a, size_t i) {
                       v.normal = {a.real(i, 0), a.real(i, 1), a.real(i, 2)};
                   }) ||
        !attribute("TEXCOORD_0", 2,
                   [](Vertex& v, const AccessorView& a, size_t i) {
                       v.uv = {a.real(i, 0), a.real(i, 1)};
                   }) ||
        !readColors(primitive, model, vertices, error))
        return false;

    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0)
    {
        AccessorView view(model, primitive.indices, error);
        if (!view.ok())
            return false;
        if (view.components() != 1 || view.componentType() == TINYGLTF_COMPONENT_TYPE_FLOAT)
        {
            error = "indices must be unsigned integers";
            return false;
        }
        indices.resize(view.count());
        // Every index is checked against the vertex count here, since the normal loop below uses
        // the indices directly to reach into the vertices.
        for (size_t i = 0; i < indices.size(); ++i)
            if ((indices[i] = view.integer(i, 0)) >= vertices.size())
            {
                error = "index " + std::to_string(indices[i]) + " is not a vertex number below " +
                        std::to_string(vertices.size());
                return false;
            }
    }
    else
    {
        // Without an index accessor the vertices form triangles in file order, so the indices are
        // simply 0, 1, 2 and so on.
        indices.resize(vertices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint32_t>(i);
    }
    if (indices.size() % 3 != 0)
    {
        error = "a triangle list needs a multiple of 3 indices";
        return false;
    }
    if (!hasNormals)
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            Vertex& a = vertices[indices[t]];
            Vertex& b = vertices[indices[t + 1]];
            Vertex& c = vertices[indices[t + 2]];
            // The cross product follows the winding: corners (0,0,0), (1,0,0) and (0,1,0) give
            // (0,0,1), so a counter-clockwise triangle faces the viewer.
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            const float length = glm::length(n);
            // A triangle without area has a cross product of length 0; it gets an upward normal
            // instead of a division by zero.
            a.normal = b.normal = c.normal = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
        }
    out.set(std::move(vertices), std::move(indices));
    return true;
}

// Walks the node tree depth first and merges the chosen meshes into `out`. It holds references
// only, so the model, the part name, the mesh and the error string must outlive it. One Walk
// serves all the roots, which lets `found` gather over the whole scene.
struct Walk
{
    const tinygltf::Model& model;
    const std::string& part;
    Mesh& out;
    std::string& error;
    // Set once a chosen node with a mesh has been merged. If it is still false after the walk,
    // readPart() reports a missing part instead of returning an empty mesh.
    bool found = false;

    bool node(int index, const glm::mat4& parent, int depth, bool inPart)
    {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > kMaxNodeDepth)
        {
            error = depth > kMaxNodeDepth ? "nodes are nested deeper than 64 levels" : "a node index is out of range";
            return false;
        }
        const tinygltf::Node& n = model.nodes[index];
        // The parent's matrix stands on the left, so the node's own transform applies first: a
        // child moved by 1 under a parent moved by 10 lands at 11. It is worked out for nodes
        // outside the part too, because a chosen node below them needs it.
        const glm::mat4 world = parent * localMatrix(n);
        // Passed on to the children, so naming a node takes its whole subtree. With a node "wheel"
        // below "truck", asking for "truck" merges both, and asking for "wheel" merges the wheel
        // alone, still placed by the truck's transform.
        inPart = inPart || part.empty() || n.name == part;
        if (inPart && n.mesh >= 0)
        {
            if (n.mesh >= static_cast<int>(model.meshes.size()))
            {
                error = "node '" + n.name + "' names a mesh that is not there";
                return false;
            }
            for (const tinygltf::Primitive& primitive : model.meshes[n.mesh].primitives)
            {
                Mesh piece;
                if (!readPrimitive(model, primitive, piece, error))
                    return false;
                out.append(piece, world);
            }
            found = true;
        }
        for (int child : n.children)
            if (!node(child, world, depth + 1, inPart))
                return false;
        return true;
    }
};

/// The files a mesh of `model` (read from `path`) was built from: the glTF file and its buffer files.
std::vector<std::string> sourceFiles(const std::string& path, const tinygltf::Model& model)
{
    // The folder keeps its slash: "assets/truck.gltf" with the buffer "truck.bin" gives
    // "assets/truck.bin". Buffers with an empty or a "data:" URI have no file of their own to
    // list.
    std::vector<std::string> files{path};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (const tinygltf::Buffer& buffer : model.buffers)
        if (!buffer.uri.empty() && !buffer.uri.starts_with("data:"))
            files.push_back(folder + buffer.uri);
    return files;
}

} // namespace

GltfMeshReader::GltfMeshReader() = default;
GltfMeshReader::~GltfMeshReader() = default;

std::shared_ptr<Mesh> GltfMeshReader::read(const std::string& path, const std::string& part, std::string& error)
{
    // A reader for this one call, so nothing parsed is kept afterwards and no state is shared
    // between threads.
    GltfMeshReader reader;
    return reader.readPart(path, part, error);
}

std::shared_ptr<const tinygltf::Model> GltfMeshReader::parse(const std::string& path, std::string& error)
{
    std::error_code ec;
    // The stamp is taken before the file is parsed. If the file is changed meanwhile, the older
    // stamp is kept with the model and the next call sees a difference and parses again.
    const auto modified = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    // Held during the parse as well, so threads asking for parts of the same file wait for the
    // first one and can then take its model.
    std::lock_guard lock(m_mutex);
    if (!ec && m_model && path == m_path && modified == m_modified && size == m_size)
        return m_model;
    tinygltf::TinyGLTF loader;
    // "assets/truck.gltf" gives "assets", without the slash; a path with no slash gives an empty
    // folder. The string must live until loading ends, as the callback gets its address.
    const std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    loader.SetFsCallbacks({&tinygltf::FileExists, &tinygltf::ExpandFilePath, &readBufferFile, &tinygltf::WriteWholeFile,
                           const_cast<std::string*>(&folder)});
    auto model = std::make_shared<tinygltf::Model>();
    std::string warning, problem;
    const bool binary = path.ends_with(".glb");
    const bool loaded = binary ? loader.LoadBinaryFromFile(model.get(), &problem, &warning, path)
                               : loader.LoadASCIIFromFile(model.get(), &problem, &warning, path);
    if (!loaded)
    {
        // The loader's message may run over several lines; the first one is enough for the error
        // text. A failed load leaves the model kept earlier in place.
        error = "mesh '" + path + "': " + (problem.empty() ? "not a glTF file" : problem.substr(0, problem.find('\n')));
        return nullptr;
    }
    // Without a valid time and size a later change could not be noticed, so the model is returned
    // but not kept.
    m_model = ec ? nullptr : model;
    m_path = path;
    m_modified = modified;
    m_size = size;
    return model;
}

std::shared_ptr<Mesh> GltfMeshReader::readPart(const std::string& path, const std::string& part, std::string& error,
                                               const MeshCache* cache)
{
    // The part belongs to the key because different parts of one file are different meshes, as in
    // "truck.gltf#paint" and "truck.gltf#glass".
    const std::string key = path + "#" + part;
    if (cache)
        if (auto stored = cache->load(key,
                                      [path, part]
                                      {
                                          // The function holds copies of the path and part and
                                          // goes through the static read(), so it depends neither
                                          // on this reader nor on the caller's strings. Its error
                                          // text is dropped.
                                          std::string why;
                                          return read(path, part, why);
                                      }))
            return stored;
    // The shared pointer keeps this model alive for the walk even if another thread makes the
    // reader keep a different file.
    const std::shared_ptr<const tinygltf::Model> parsed = parse(path, error);
    if (!parsed)
        return nullptr;
    const tinygltf::Model& model = *parsed;
    auto fail = [&](const std::string& what) -> std::shared_ptr<Mesh>
    {
        error = "mesh '" + path + "': " + what;
        return nullptr;
    };
    std::vector<int> roots;
    // Takes the default scene if its index is valid, or else the first scene. A file without
    // scenes leaves no roots, so the walk finds nothing and the read fails below.
    if (model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()))
        roots = model.scenes[model.defaultScene].nodes;
    else if (!model.scenes.empty())
        roots = model.scenes.front().nodes;
    auto mesh = std::make_shared<Mesh>();
    std::string why;
    Walk walk{model, part, *mesh, why};
    for (int root : roots)
        if (!walk.node(root, glm::mat4(1.0f), 0, false))
            return fail(why);
    if (!walk.found)
        return fail(part.empty() ? "the scene holds no mesh" : "no node named '" + part + "' holds a mesh");
    // The result of storing is ignored on purpose: the mesh has been read and is returned whether
    // or not it could be stored.
    if (cache)
        (void)cache->store(key, *mesh, sourceFiles(path, model));
    return mesh;
}

} // namespace gh
