/*
 * Draws the scene in two passes: solid 3D shapes with OpenGL 3.3, then labels, bars, sprites and
 * world texts through an ImGui draw list. Init builds one shader program and four unit meshes,
 * which DrawWorld reuses for the parts it draws by giving each its own matrix and colour.
 * DrawWorld sorts parts into opaque and see-through lists before drawing, because blending needs
 * the solid picture first. DrawLabels projects world points with the same main camera and calls
 * DrawWorldSprites inside its clip rectangle. Init must have succeeded before DrawWorld, and an
 * OpenGL context must be current for Init, DrawWorld and the destructor.
 */
#include "app/Renderer.h"

// Must come before the GL headers: glext.h declares functions such as glCreateShader only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Fonts.h"
#include "app/UiDraw.h"
#include "app/UpgradeModels.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/View.h"
#include "platform/WorldDisplay.h"
#include "rooms/RoomModels.h"
#include "rooms/SceneProps.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Locations 0 and 1 must match the attributes Upload sets. Normals have their own matrix because
// uMvp includes projection and scale; their length is left for the fragment shader to restore.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// uLight is the direction the light travels, hence the minus sign. With DrawWorld's light, a face
// pointing straight up gets 0.42 + 0.18 + 0.55 * 0.84, about 1.06, which is why the result is
// capped at 1; one pointing straight down gets 0.42.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLight), 0.0);
    // Sky from above, bounce from below: keeps the unlit sides readable.
    float hemi = 0.5 + 0.5 * n.y;
    vec3 c = uColor.rgb * (0.42 + 0.18 * hemi + 0.55 * diffuse);
    fragColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

// Plain GL names with no destructor, so a Mesh can be copied freely; Renderer's destructor deletes
// them.
struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

// Six floats in a row, positions first. Upload hands this layout to OpenGL by stride and offset,
// so a new or moved field needs a matching change there.
struct Vertex {
    float p[3];
    float n[3];
};

void Push(std::vector<Vertex>& v, plat::Vec3 p, plat::Vec3 n) {
    v.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

/// A unit cube centred on the origin, as triangles.
std::vector<Vertex> CubeVertices() {
    // Faces do not share corners, so each keeps its own flat normal: 6 faces of 2 triangles give
    // 36 vertices.
    std::vector<Vertex> v;
    const plat::Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.f, -1.f}) {
            plat::Vec3 n = axes[a] * sign;
            // Taking the next two axes in cyclic order makes u cross w point along the positive
            // axis, so the corners run counter-clockwise seen from outside.
            plat::Vec3 u = axes[(a + 1) % 3] * 0.5f, w = axes[(a + 2) % 3] * 0.5f;
            // On the opposite face the same order would run clockwise; swapping the two edges
            // restores it.
            if (sign < 0) std::swap(u, w);
            plat::Vec3 c = n * 0.5f;
            plat::Vec3 q[4] = {c - u - w, c + u - w, c + u + w, c - u + w};
            for (int i : {0, 1, 2, 0, 2, 3}) Push(v, q[i], n);
        }
    return v;
}

/// A sphere of diameter 1 stretched into a capsule: `stretch` is the length
/// of the straight middle (0 for a sphere), the whole fitting in height 1.
std::vector<Vertex> RoundVertices(float stretch) {
    std::vector<Vertex> v;
    const int rings = 12, segments = 20;
    // The straight middle is measured in diameters of the round ends. For stretch 1, r is 0.25 and
    // half is 0.25: the total height is 2 * (0.25 + 0.25) = 1 and the width 0.5.
    const float r = stretch > 0 ? 0.5f / (1 + stretch) * 1.0f : 0.5f;
    const float half = stretch > 0 ? 0.5f - r : 0;
    auto at = [&](int ring, int seg, plat::Vec3& n) {
        float th = kPi * static_cast<float>(ring) / rings;
        float ph = 2 * kPi * static_cast<float>(seg) / segments;
        // The unit direction from the centre serves as the normal as well. It is taken before the
        // vertical shift, which must not bend it.
        n = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        plat::Vec3 p = n * r;
        p.y += ring <= rings / 2 ? half : -half;
        return p;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            plat::Vec3 n[4];
            plat::Vec3 p[4] = {at(i, j, n[0]), at(i + 1, j, n[1]), at(i + 1, j + 1, n[2]),
                               at(i, j + 1, n[3])};
            // Each corner has its own normal, so the shading runs smoothly across the facets. At
            // the poles one of the two triangles shrinks to no area and draws nothing.
            for (int k : {0, 2, 1, 0, 3, 2}) Push(v, p[k], n[k]);
            if (i == rings / 2 - 1 && half > 0) {
                // The straight band between the two half spheres.
                plat::Vec3 n2[2];
                plat::Vec3 a = at(i + 1, j, n2[0]), b = at(i + 1, j + 1, n2[1]);
                plat::Vec3 a2 = a - plat::Vec3{0, 2 * half, 0}, b2 = b - plat::Vec3{0, 2 * half, 0};
                Push(v, a, n2[0]);
                Push(v, b2, n2[1]);
                Push(v, a2, n2[0]);
                Push(v, a, n2[0]);
                Push(v, b, n2[1]);
                Push(v, b2, n2[1]);
            }
        }
    return v;
}

/// A cylinder of diameter 1 and height 1 with caps.
std::vector<Vertex> CylinderVertices() {
    std::vector<Vertex> v;
    const int segments = 24;
    for (int j = 0; j < segments; ++j) {
        float a0 = 2 * kPi * static_cast<float>(j) / segments;
        float a1 = 2 * kPi * static_cast<float>(j + 1) / segments;
        // The side uses these radial normals, so it shades as a curve. The caps repeat the same
        // rim points with straight up or down normals, which keeps the edge sharp; that makes 12
        // vertices per segment.
        plat::Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        plat::Vec3 b0 = n0 * 0.5f + plat::Vec3{0, -0.5f, 0},
                   b1 = n1 * 0.5f + plat::Vec3{0, -0.5f, 0};
        plat::Vec3 t0 = b0 + plat::Vec3{0, 1, 0}, t1 = b1 + plat::Vec3{0, 1, 0};
        Push(v, b0, n0);
        Push(v, t1, n1);
        Push(v, b1, n1);
        Push(v, b0, n0);
        Push(v, t0, n0);
        Push(v, t1, n1);
        // Each cap is a fan of triangles around its centre point.
        Push(v, {0, 0.5f, 0}, {0, 1, 0});
        Push(v, t1, {0, 1, 0});
        Push(v, t0, {0, 1, 0});
        Push(v, {0, -0.5f, 0}, {0, -1, 0});
        Push(v, b0, {0, -1, 0});
        Push(v, b1, {0, -1, 0});
    }
    return v;
}

// Copies the vertices into a GPU buffer and records their layout in a vertex array object, so
// drawing later needs just that one bind. The vector can be dropped afterwards.
Mesh Upload(const std::vector<Vertex>& v) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // The normal starts after the three position floats, 12 bytes into each vertex.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, n)));
    // Unbound so that later attribute calls elsewhere cannot change this mesh's recorded layout.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(v.size());
    return m;
}

// Returns 0 on failure, after printing the driver's log. OpenGL does not use 0 as the name of a
// real shader, so callers can test for it.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "moneyhall: shader does not compile: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// The pose a body shows: the animation state of its object's animator, or
/// of the nearest parent's (a rider's skin parts follow the rider's), with
/// clip names such as "move", "run", "sit_down", "idle_typing",
/// "sit_down_scare", "sit_on_camel_run"; else the view's own pose.
std::string PoseOf(const plat::View& view) {
    // The walk starts at the view's own object and stops at the first animator found, so a part's
    // own animator wins over its parent's.
    const plat::Animator* anim = nullptr;
    for (const plat::Transform* t = view.transform(); t && !anim; t = t->parent())
        anim = t->gameObject()->GetComponent<plat::Animator>();
    if (!anim) return view.pose;
    const std::string state = anim->GetCurrentAnimatorStateInfo(0).name;
    auto has = [&](const char* word) { return state.find(word) != std::string::npos; };
    // The order of these tests matters, since they look for words inside the clip name.
    // "sit_down_scare" also contains "sit", and would come out as plain sitting if that were
    // tested first.
    if (has("scare") || has("fear") || has("panic")) return "Scared";
    // Riding is sitting, however fast the mount runs.
    if (has("sit_on")) return "Sit";
    if (has("move") || has("run") || has("walk")) return "Walk";
    // Tested before "sit", so a clip naming both sitting and typing moves the arms.
    if (has("typing") || has("work") || has("talking")) return "Work";
    if (has("sit") || has("driving")) return "Sit";
    // A named state matching no word becomes "Idle", for which Posed changes nothing. An animator
    // without a state name leaves the view's own pose in force.
    return state.empty() ? view.pose : "Idle";
}

/// Moves one body part for a pose at time t (seconds).
plat::ViewPart Posed(plat::ViewPart p, const std::string& pose, float t, float phase) {
    using plat::BodyRole;
    // One full swing takes 2 * pi / 9, about 0.7 seconds. The phase shifts bodies against one
    // another.
    const float swing = std::sin(t * 9 + phase);
    const bool left = p.role == BodyRole::LeftArm || p.role == BodyRole::LeftLeg;
    const float side = left ? 1.f : -1.f;
    if (pose == "Walk") {
        // Left and right get opposite signs, and the arms subtract where the legs add, so the left
        // arm swings with the right leg.
        if (p.role == BodyRole::LeftLeg || p.role == BodyRole::RightLeg)
            p.euler.x += 30 * swing * side;
        if (p.role == BodyRole::LeftArm || p.role == BodyRole::RightArm)
            p.euler.x -= 25 * swing * side;
        // Applies to every part, so the whole body bobs together. The absolute value lifts it
        // twice per swing, by up to 0.06 when the legs are furthest apart.
        p.offset.y += 0.06f * std::fabs(swing);
    } else if (pose == "Sit") {
        if (p.role == BodyRole::LeftLeg || p.role == BodyRole::RightLeg) {
            // Set, not added: the legs point forward whatever angle the part had.
            p.euler.x = -80;
            p.offset.y += 0.05f;
            p.offset.z += 0.35f;
        } else {
            // Everything but the legs sinks towards the seat.
            p.offset.y -= 0.45f;
        }
    } else if (pose == "Work") {
        // The arms hover around -60 degrees, moving 20 either way. The right one is 1.5 radians
        // ahead, so the hands do not tap together.
        if (p.role == BodyRole::LeftArm || p.role == BodyRole::RightArm)
            p.euler.x = -60 + 20 * std::sin(t * 12 + phase + (left ? 0 : 1.5f));
    } else if (pose == "Scared") {
        // A quick sideways shake of the whole body, about six times a second.
        p.offset.x += 0.06f * std::sin(t * 40 + phase);
        if (p.role == BodyRole::LeftArm || p.role == BodyRole::RightArm) {
            // The side sign mirrors the angle, so the arms go up and outwards on both sides.
            p.euler.z = 150 * side;
            p.offset.y += 0.5f;
        }
    }
    return p;
}

/// A part's colour under its object's material (rooms/RoomModels.h): times
/// the first material's "_Color"; water is drawn in its shallow colour.
plat::Color Tinted(plat::Color c, const mh::MeshRenderer* renderer) {
    // Without a material the part keeps its own colour.
    if (!renderer || renderer->materials.empty()) return c;
    const mh::Material& m = renderer->materials[0];
    // Water replaces the part's red, green and blue instead of multiplying them; the alpha stays
    // the part's own.
    if (m.HasProperty("_DepthGradientShallow")) {
        const plat::Color w = m.GetColor("_DepthGradientShallow");
        return {w.r, w.g, w.b, c.a};
    }
    if (!m.hasColor) return c;
    // Alpha is multiplied too, so a see-through material moves an opaque part to DrawWorld's
    // blended list.
    return {c.r * m.color.r, c.g * m.color.g, c.b * m.color.b, c.a * m.color.a};
}

/// The text size of a label: `px`, or smaller so that its plate fits the
/// view's width `labelWidth` gives it (never below 8 pixels).
float LabelPixels(const plat::View& v, const std::string& text, float px, float unit) {
    // No width set, or no fixed scale because the camera is not orthographic (unit is 0): the size
    // stays as asked.
    if (v.labelWidth <= 0 || unit <= 0) return px;
    const float room = v.labelWidth * unit;
    // The extra 0.6 of the text size is the plate's margin, 0.3 on either side, as DrawLabels
    // draws it; the two must change together.
    const float wide = FontFor(px)->CalcTextSizeA(px, 1e6f, 0, text.c_str()).x + px * 0.6f;
    // Width grows in proportion to text size, so one scaling is enough. At 20 pixels, a plate 200
    // wide with room for 120 drops to 12; with room for 60 it would be 6 and is held at 8, wider
    // than the room.
    return wide <= room ? px : std::max(8.f, px * room / wide);
}

}  // namespace

struct Renderer::Impl {
    // Stays 0 until Init creates the program; the destructor reads 0 as nothing to free.
    GLuint program = 0;
    // -1 is OpenGL's "no such uniform"; setting a value there is silently ignored.
    GLint uMvp = -1, uNormal = -1, uColor = -1, uLight = -1;
    Mesh cube, sphere, cylinder, capsule;

    const Mesh& MeshOf(plat::ViewShape s) const {
        switch (s) {
            case plat::ViewShape::Sphere:
                return sphere;
            case plat::ViewShape::Cylinder:
                return cylinder;
            case plat::ViewShape::Capsule:
                return capsule;
            // Any shape without a case of its own is drawn as a cube.
            default:
                return cube;
        }
    }
};

Renderer::Renderer() : m(std::make_unique<Impl>()) {}

// After a failed link the program exists but the meshes are still 0, and OpenGL ignores deleting
// the name 0.
Renderer::~Renderer() {
    if (!m->program) return;
    for (Mesh* mesh : {&m->cube, &m->sphere, &m->cylinder, &m->capsule}) {
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteVertexArrays(1, &mesh->vao);
    }
    glDeleteProgram(m->program);
}

// Returns false when a shader does not compile or the program does not link; the reason has then
// gone to stderr. The meshes are uploaded last, once the program is known to work.
bool Renderer::Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    m->program = glCreateProgram();
    glAttachShader(m->program, vs);
    glAttachShader(m->program, fs);
    glLinkProgram(m->program);
    // The linked program no longer needs the shader objects. Being still attached, they are marked
    // now and freed along with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "moneyhall: the shader program does not link\n");
        return false;
    }
    m->uMvp = glGetUniformLocation(m->program, "uMvp");
    m->uNormal = glGetUniformLocation(m->program, "uNormal");
    m->uColor = glGetUniformLocation(m->program, "uColor");
    m->uLight = glGetUniformLocation(m->program, "uLight");
    m->cube = Upload(CubeVertices());
    m->sphere = Upload(RoundVertices(0));
    m->cylinder = Upload(CylinderVertices());
    m->capsule = Upload(RoundVertices(1));
    return true;
}

void Renderer::DrawWorld(const plat::Rect& view) {
    const auto vx = static_cast<GLint>(view.x), vy = static_cast<GLint>(view.y);
    const auto vw = static_cast<GLsizei>(view.width), vh = static_cast<GLsizei>(view.height);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box; without it the clear would wipe the
    // window outside the view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    plat::Camera* cam = plat::Camera::main();
    plat::Color bg = cam ? cam->backgroundColor : plat::Color{0.1f, 0.1f, 0.12f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no camera the view is just filled with dark grey; the scissor test must still be
    // switched off for whoever draws next.
    if (!cam) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    // Matrices apply from right to left: world to camera first, then projection.
    const plat::Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const plat::Vec3 light = plat::Vec3{0.35f, -1.0f, 0.55f}.Normalized();
    glUseProgram(m->program);
    glUniform3f(m->uLight, light.x, light.y, light.z);
    glEnable(GL_DEPTH_TEST);
    // No face culling: the shapes are closed, and the depth test sorts them.
    glDisable(GL_CULL_FACE);
    // The see-through pass below leaves blending on, so it has to be turned off again each frame.
    glDisable(GL_BLEND);

    // One draw call's worth of data. The mesh pointer refers into Impl, which outlives these
    // lists; depth matters just for see-through items.
    struct Item {
        plat::Mat4 model;
        const Mesh* mesh;
        plat::Color color;
        float depth;
    };
    std::vector<Item> opaque, clear;
    const float t = static_cast<float>(plat::Time::time());
    // An orthographic camera passes its size, so figures can be adjusted to the zoom; any other
    // camera passes 0.
    const float grow = plat::FigureLook::Grow(cam->orthographic ? cam->orthographicSize : 0.f);
    for (plat::View* v : plat::Engine::Get().FindObjectsOfType<plat::View>()) {
        if (!v->enabled() || v->parts.empty()) continue;
        const plat::Transform* tr = v->transform();
        plat::Mat4 world = plat::Mat4::TRS(tr->position(), tr->rotation(), tr->lossyScale());
        const std::string pose = PoseOf(*v);
        if (plat::FigureLook::IsFigure(*v)) {
            const plat::Transform* root = plat::FigureLook::Root(*v);
            const plat::Mat4 rootWorld =
                plat::Mat4::TRS(root->position(), root->rotation(), root->lossyScale());
            // Read from right to left: the part goes from the world into its root's space, is
            // adjusted there, and returns to the world. All parts of one figure thus change around
            // the same root and stay together.
            world = rootWorld * plat::FigureLook::InRoot(pose == "Sit", grow) *
                    rootWorld.Inverse() * world;
        }
        // Each body gets its own phase, so a crowd does not walk in step; from
        // the object's serial, so the same run draws the same pictures.
        const float phase = static_cast<float>(v->gameObject()->serial() * 37 % 997) * 0.01f;
        const auto* material = v->GetComponent<mh::MeshRenderer>();
        for (const plat::ViewPart& raw : v->parts) {
            plat::ViewPart p = raw.role == plat::BodyRole::None ? raw : Posed(raw, pose, t, phase);
            p.color = Tinted(p.color, material);
            // Fully transparent parts are dropped before they cost a draw call.
            if (p.color.a <= 0) continue;
            plat::Mat4 local = plat::Mat4::TRS(
                p.offset, plat::Quat::Euler(p.euler.x, p.euler.y, p.euler.z), p.size);
            if (p.role == plat::BodyRole::LeftArm || p.role == plat::BodyRole::RightArm ||
                p.role == plat::BodyRole::LeftLeg || p.role == plat::BodyRole::RightLeg) {
                // Limbs turn about their top end, the shoulder or the hip.
                plat::Vec3 pivot{0, p.size.y / 2, 0};
                // The offset names the limb's centre, so the limb is scaled, lowered until its top
                // is at the origin, turned, then moved back up. For a height of 0.8 the pivot is
                // 0.4 above the centre. A plain TRS would spin it about its middle.
                local = plat::Mat4::Translate(p.offset + pivot) *
                        plat::Mat4::Rotate(plat::Quat::Euler(p.euler.x, p.euler.y, p.euler.z)) *
                        plat::Mat4::Translate(-pivot) * plat::Mat4::Scale(p.size);
            }
            Item item{world * local, &m->MeshOf(p.shape), p.color, 0};
            if (p.color.a < 1) {
                // Sorted by the part's centre, which is where the model matrix takes the origin.
                item.depth = cam->WorldToScreenPoint(item.model.MultiplyPoint({})).z;
                clear.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
    }
    // The rooms' upgrade models, drawn from the model library by mesh name
    // (an object with a View of its own is drawn by it). A ghost, the preview
    // of a purchase, is see-through.
    const UpgradeModels& models = UpgradeModels::Game();
    for (mh::MeshFilter* f : plat::Engine::Get().FindObjectsOfType<mh::MeshFilter>()) {
        // Skipping objects that have a View keeps them from being drawn twice.
        if (!f->enabled() || f->GetComponent<plat::View>()) continue;
        const auto* material = f->GetComponent<mh::MeshRenderer>();
        const plat::Color tint = material && !material->materials.empty()
                                     ? material->materials[0].color
                                     : plat::Color{0.8f, 0.8f, 0.8f, 1};
        const std::vector<plat::ViewPart> parts = models.PartsOf(f->mesh, tint);
        // A mesh name for which the library gives no parts draws nothing.
        if (parts.empty()) continue;
        const bool ghost = f->gameObject()->name() == "Ghost";
        // A model is lit as the room holding it is (closed, or dimmed at night).
        float light = 1;
        // Climbs to the nearest ancestor with a View and takes its light. With none above, the
        // model keeps full light.
        for (const plat::Transform* up = f->transform()->parent(); up; up = up->parent())
            if (const auto* holder = up->gameObject()->GetComponent<plat::View>()) {
                light = holder->contentLight;
                break;
            }
        const plat::Transform* tr = f->transform();
        const plat::Mat4 world = plat::Mat4::TRS(tr->position(), tr->rotation(), tr->lossyScale());
        for (const plat::ViewPart& p : parts) {
            const plat::Mat4 local = plat::Mat4::TRS(
                p.offset, plat::Quat::Euler(p.euler.x, p.euler.y, p.euler.z), p.size);
            // Alpha is forced to 1, so ordinary models go to the opaque list whatever their
            // material says.
            const plat::Color lit{p.color.r * light, p.color.g * light, p.color.b * light, 1};
            Item item{world * local, &m->MeshOf(p.shape), lit, 0};
            if (ghost) {
                // The ghost takes the material's colour for all its parts, without the room's
                // light, so a preview in a dark room stays visible.
                item.color = {tint.r, tint.g, tint.b, 0.45f};
                item.depth = cam->WorldToScreenPoint(item.model.MultiplyPoint({})).z;
                clear.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
    }
    auto draw = [&](const Item& it) {
        plat::Mat4 mvp = viewProj * it.model;
        // Normals need the inverse transpose because parts are stretched unevenly. With the model
        // matrix itself, a part scaled four times in height would have its slanted normals pulled
        // towards the vertical and be lit wrongly.
        plat::Mat4 nm = it.model.Inverse();
        float n3[9];
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) n3[c * 3 + r] = nm.m[r][c];  // inverse transpose
        glUniformMatrix4fv(m->uMvp, 1, GL_FALSE, mvp.data());
        glUniformMatrix3fv(m->uNormal, 1, GL_FALSE, n3);
        glUniform4f(m->uColor, it.color.r, it.color.g, it.color.b, it.color.a);
        glBindVertexArray(it.mesh->vao);
        glDrawArrays(GL_TRIANGLES, 0, it.mesh->count);
    };
    for (const Item& it : opaque) draw(it);
    // Farthest first: blending mixes each part with what is already on screen, so nearer ones must
    // come later.
    std::sort(clear.begin(), clear.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through parts are still hidden by solid ones in front, but do not write depth, so they
    // cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    for (const Item& it : clear) draw(it);
    // Must be restored, since glClear skips the depth buffer while depth writes are off, and the
    // next frame would test against old depths.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawLabels(ImDrawList* list, const plat::Rect& view, float drawableHeight,
                          ImFont* font) {
    plat::Camera* cam = plat::Camera::main();
    if (!cam || !list || !font) return;
    // The view counts y from the bottom, ImGui from the top. In a window 1000 pixels high, a view
    // at y 0 with height 800 covers 200 to 1000 here.
    const ImVec2 clipMin(view.x, drawableHeight - view.y - view.height);
    const ImVec2 clipMax(view.x + view.width, drawableHeight - view.y);
    list->PushClipRect(clipMin, clipMax, true);
    // Text height scales with the view, as the phone's canvas did (1080 wide),
    // and shrinks somewhat as the camera zooms out.
    const float zoom =
        cam->orthographic
            ? std::clamp(std::sqrt(25.f / std::max(1.f, cam->orthographicSize)), 0.55f, 1.2f)
            : 1.f;
    // A size of 25 gives zoom 1; 100 would give 0.5 and is held at 0.55, 16 would give 1.25 and is
    // held at 1.2. A view 540 wide at zoom 1 thus has 20-pixel text.
    const float px = std::max(10.f, 40.f * view.width / 1080.f * zoom);
    // World units to pixels on the view (orthographic: the same everywhere).
    const float unit =
        cam->orthographic ? view.height / (2 * std::max(0.01f, cam->orthographicSize)) : 0.f;
    for (plat::View* v : plat::Engine::Get().FindObjectsOfType<plat::View>()) {
        // A negative fill means the view has no bar; 0 draws an empty one.
        if (!v->enabled() || (v->label.empty() && v->icon.empty() && v->fill < 0)) continue;
        const plat::Vec3 world = v->transform()->TransformPoint(v->labelOffset);
        const plat::Vec3 s = cam->WorldToScreenPoint(world);
        // Points nearer than the near plane, or behind the camera, would still project to some
        // pixel, so they are skipped.
        if (s.z < cam->nearClipPlane) continue;
        const ImVec2 at(view.x + s.x, drawableHeight - view.y - s.y);
        std::string text = IconGlyph(v->icon);
        if (!text.empty() && !v->label.empty()) text += " ";
        text += v->label;
        float y = at.y;
        if (!text.empty()) {
            // Sized per label, so one long text shrinks without affecting its neighbours.
            const float tx = LabelPixels(*v, text, px, unit);
            ImVec2 size = FontFor(tx)->CalcTextSizeA(tx, 1e6f, 0, text.c_str());
            // The text stands on the projected point and grows upwards, leaving the space below it
            // for the bar.
            ImVec2 p0(at.x - size.x / 2 - tx * 0.3f, y - size.y - tx * 0.1f);
            ImVec2 p1(at.x + size.x / 2 + tx * 0.3f, y + tx * 0.1f);
            list->AddRectFilled(p0, p1, IM_COL32(20, 24, 36, 170), tx * 0.35f);
            list->AddText(FontFor(tx), tx, ImVec2(at.x - size.x / 2, y - size.y), IM_COL32_WHITE,
                          text.c_str());
            // Moves the bar down past the plate's lower edge, which lies 0.1 of the text size
            // below the point. Without text the bar starts at the point itself.
            y += tx * 0.25f;
        }
        if (v->fill >= 0) {
            // Follows the common size px, not the shrunken one, so bars match across views: 80 by
            // 8 pixels at 20-pixel text.
            const float w = px * 4, h = px * 0.4f;
            ImVec2 p0(at.x - w / 2, y), p1(at.x + w / 2, y + h);
            list->AddRectFilled(p0, p1, IM_COL32(20, 24, 36, 200), h / 2);
            const float f = std::clamp(v->fill, 0.f, 1.f);
            // An empty bar shows just its dark back.
            if (f > 0) {
                const auto& c = v->fillColor;
                list->AddRectFilled(
                    p0, ImVec2(p0.x + w * f, p1.y),
                    IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                             static_cast<int>(c.b * 255), 255),
                    h / 2);
            }
        }
    }
    // Called before the clip rectangle is popped, so sprites stay within the view too, and lie
    // over the labels.
    DrawWorldSprites(list, *cam, view, drawableHeight);
    // The debug frame-time overlay: 200 pixels above the view's bottom, in
    // blue, a fiftieth of the view's height tall.
    for (auto* fps : plat::Engine::Get().FindObjectsOfType<mh::FPSDisplay>()) {
        if (!fps->isActiveAndEnabled()) continue;
        const float size = std::max(10.f, view.height / 50);
        const std::string text = fps->Text();
        list->AddText(FontFor(size), size, ImVec2(clipMin.x, clipMax.y - 200),
                      IM_COL32(40, 90, 255, 255), text.c_str());
    }
    list->PopClipRect();
}

namespace {
// At about 0.7 of the font size, digits come out close to 12 pixels high.
constexpr float kMinWorldTextPixels = 17;
}  // namespace

// Draws all sprites before any text, so amounts and prices end up on top. The orthographic size is
// half the visible height: size 20 in a view 800 pixels high gives 20 pixels per unit.
void Renderer::DrawWorldSprites(ImDrawList* list, const plat::Camera& cam, const plat::Rect& view,
                                float drawableHeight) {
    // World units to pixels on the view (orthographic: the same everywhere).
    const float unit = view.height / (2 * std::max(0.01f, cam.orthographicSize));
    // Fills `out` in either case; the result says whether the point lies beyond the near plane,
    // and callers skip it when it does not.
    auto toWindow = [&](const plat::Vec3& world, ImVec2& out) {
        const plat::Vec3 s = cam.WorldToScreenPoint(world);
        out = ImVec2(view.x + s.x, drawableHeight - view.y - s.y);
        return s.z >= cam.nearClipPlane;
    };
    for (auto* sr : plat::Engine::Get().FindObjectsOfType<plat::SpriteRenderer>()) {
        if (!sr->enabled()) continue;
        ImVec2 c;
        if (!toWindow(sr->transform()->position(), c)) continue;
        const plat::Vec3 scale = sr->transform()->lossyScale();
        // The property itself marks a sprite as a bar. At 20 pixels per unit, scale 1 gives 60 by
        // 10 pixels; a tiny scale stops at 24 by 5.
        if (sr->material.HasProperty("_Frac")) {
            // A fill bar: the back, then the filled part from the left.
            const float w = std::max(24.f, 3 * std::abs(scale.x) * unit), h = std::max(5.f, w / 6);
            ImVec2 a(c.x - w / 2, c.y - h / 2), b(c.x + w / 2, c.y + h / 2);
            list->AddRectFilled(a, b, IM_COL32(20, 24, 36, 200), h / 2);
            DrawSprite(list, sr->sprite, a, b, plat::Color::white(), 1, FillKind::Horizontal,
                       std::clamp(sr->material.GetFloat("_Frac"), 0.f, 1.f));
            continue;
        }
        // Sprites are square and sized by height alone; the absolute value keeps a mirrored scale
        // from giving a negative size. Scale 0.5 at 20 pixels per unit gives 20 pixels.
        const float size = std::max(12.f, 2 * std::abs(scale.y) * unit);
        DrawSprite(list, sr->sprite, ImVec2(c.x - size / 2, c.y - size / 2),
                   ImVec2(c.x + size / 2, c.y + size / 2), plat::Color::white(), 1);
    }
    for (auto* tm : plat::Engine::Get().FindObjectsOfType<plat::TextMesh>()) {
        if (!tm->enabled() || tm->text.empty()) continue;
        ImVec2 c;
        if (!toWindow(tm->transform()->position(), c)) continue;
        // Prices, coins and lock texts: digits at least 12 pixels high however
        // far the camera is zoomed out (a digit is about 0.7 of the font size).
        const float px =
            std::max(kMinWorldTextPixels,
                     tm->characterSize * std::abs(tm->transform()->lossyScale().y) * unit);
        ImFont* font = FontFor(px);
        const ImVec2 ts = font->CalcTextSizeA(px, 1e6f, 0, tm->text.c_str());
        ImVec2 at(c.x - ts.x / 2, c.y - ts.y / 2);
        // A text over an icon (a coin's amount) starts right of the icon, so
        // the icon never covers the figures.
        const plat::Transform* parent = tm->transform()->parent();
        // A disabled icon is not drawn, so its text stays centred on its own position.
        if (const auto* icon =
                parent ? parent->gameObject()->GetComponent<plat::SpriteRenderer>() : nullptr;
            icon && icon->enabled()) {
            ImVec2 ic;
            if (toWindow(parent->position(), ic)) {
                // Repeats the size rule of the sprite loop above; if the two differ, the text
                // overlaps the icon or drifts away from it.
                const float half = std::max(12.f, 2 * std::abs(parent->lossyScale().y) * unit) / 2;
                at = ImVec2(ic.x + half + px * 0.15f, ic.y - ts.y / 2);
            }
        }
        // A dark plate under the text keeps it readable on any colour (a
        // price on its yellow padlock, a coin over a bright floor).
        const float pad = px * 0.2f;
        list->AddRectFilled(ImVec2(at.x - pad, at.y), ImVec2(at.x + ts.x + pad, at.y + ts.y),
                            IM_COL32(20, 24, 36, 190), px * 0.3f);
        // Channels are expected in 0 to 1: IM_COL32 shifts the bytes together without limiting
        // them, so a larger value would spill into the next channel.
        const plat::Color& k = tm->color;
        list->AddText(font, px, at,
                      IM_COL32(static_cast<int>(k.r * 255), static_cast<int>(k.g * 255),
                               static_cast<int>(k.b * 255), static_cast<int>(k.a * 255)),
                      tm->text.c_str());
    }
}

}  // namespace app
