/*
 * Draws a scene with OpenGL. Render walks the object tree once, sorting what it finds into
 * instance batches per shape, faded meshes, shadows and labels; it then drops what is out of view
 * and draws the rest in a fixed order, from opaque meshes to the overlay. One instance buffer is
 * refilled for each mesh draw. The public methods pass on to Impl, and where GL calls are made a
 * DriverAllocations is in scope. The window's GL context must be current for them, from
 * construction to destruction.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Window.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Opacity.h"
#include "engine/render/ViewFrustum.h"
#include "engine/render/WorldLabel.h"
#include "engine/render/internal/Canvas2D.h"
#include "engine/render/internal/FrameFences.h"
#include "engine/platform/internal/DriverAllocations.h"
#include "engine/render/internal/GlFunctions.h"
#include "engine/render/internal/MeshShader.h"
#include "engine/render/internal/ShaderProgram.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// Copied to the instance buffer as it stands: 64 bytes of matrix, then 16 of colour. Draw's
// attribute offsets rely on this layout.
struct Instance {
    glm::mat4 Model;
    glm::vec4 Color;
};

// Plain GL names without ownership; Impl's destructor deletes them.
struct Geometry {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLsizei VertexCount = 0;
};

// Shapes drawn from one shared unit mesh; capsules have their own per size.
enum class UnitShape { Box, Sphere, Cylinder, Cone, Plane, Disc, Count };

// Every unit shape lies within the box from -0.5 to 0.5; the plane and the
// disc are flat.
glm::vec3 UnitHalfExtent(UnitShape shape) {
    return shape == UnitShape::Plane || shape == UnitShape::Disc ? glm::vec3(0.5f, 0.0f, 0.5f) : glm::vec3(0.5f);
}

// A capsule's own mesh is not scaled: its radius across, its height (or its
// two caps, when shorter) along y.
glm::vec3 CapsuleHalfExtent(float radius, float height) {
    return {radius, std::max(0.5f * height, radius), radius};
}

// Keeps the order of the instances that stay, which planes of equal height depend on later.
void DropInstancesOutside(std::vector<Instance>& batch, const ViewFrustum& frustum, glm::vec3 halfExtent) {
    std::erase_if(batch, [&](const Instance& instance) { return !frustum.MayShow(instance.Model, halfExtent); });
}

// Meshes whose every face has one normal, drawn by the flat program.
bool IsFlatFaced(UnitShape shape) { return shape == UnitShape::Box || shape == UnitShape::Plane; }

// A location of -1 stands for a uniform the program does not have.
struct MeshProgram {
    GLuint Id = 0;
    GLint ViewProjection = -1, LightDirection = -1, LightColor = -1, Ambient = -1;
};

glm::vec4 ToColor(Rgb rgb, float alpha) {
    return {static_cast<float>(rgb.R) / 255.0f, static_cast<float>(rgb.G) / 255.0f, static_cast<float>(rgb.B) / 255.0f,
            alpha};
}

}  // namespace

// Members are initialised in the order they are declared, not as the constructor uses them: the GL
// table and the font are ready before the constructor's body runs, and Fences comes after the
// table it is built from.
struct Renderer::Impl {
    Impl(Window& window, ILog& log, RenderSettings settings)
        : Target(window), Log(log), Settings(settings),
          Gl(Gl::Load([&window](const char* name) { return window.GetProcAddress(name); })) {
        // The shader sources are shared between OpenGL ES and desktop GL; only this line differs,
        // and GLSL wants it ahead of the rest.
        const std::string versionLine = window.IsEs() ? "#version 300 es\n" : "#version 330 core\n";
        Smooth = BuildMeshProgram(versionLine, Shaders::MeshFragmentSmooth);
        Flat = BuildMeshProgram(versionLine, Shaders::MeshFragmentFlat);
        Shadow = BuildMeshProgram(versionLine, Shaders::ShadowFragment);
        Gl.GenBuffers(1, &InstanceBuffer);
        Units[static_cast<int>(UnitShape::Box)] = Upload(MeshBuilder::UnitBox());
        Units[static_cast<int>(UnitShape::Sphere)] = Upload(MeshBuilder::UnitSphere());
        Units[static_cast<int>(UnitShape::Cylinder)] = Upload(MeshBuilder::UnitCylinder());
        Units[static_cast<int>(UnitShape::Cone)] = Upload(MeshBuilder::UnitCone());
        Units[static_cast<int>(UnitShape::Plane)] = Upload(MeshBuilder::UnitPlane());
        Units[static_cast<int>(UnitShape::Disc)] = Upload(MeshBuilder::UnitDisc());
        // The font's texture has to exist before the canvas, which is given its name.
        FontTexture = LoadTexture(Font.Picture());
        Canvas = std::make_unique<Canvas2D>(Gl, versionLine, Font, FontTexture);
    }

    // The texture belongs to the renderer and lives until the renderer is destroyed; there is no
    // earlier release. It has a single level, so the minifying filter must be one without mipmaps,
    // which is not GL's default.
    TextureId LoadTexture(const Image& image) {
        GLuint texture = 0;
        Gl.GenTextures(1, &texture);
        Gl.BindTexture(GL_TEXTURE_2D, texture);
        Gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.Pixels.data());
        Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        Textures.push_back(texture);
        return texture;
    }

    // Runs before the members are destroyed, so the GL table can still be used here.
    ~Impl() {
        auto drop = [this](Geometry& g) {
            Gl.DeleteBuffers(1, &g.Vbo);
            Gl.DeleteVertexArrays(1, &g.Vao);
        };
        for (auto& g : Units) drop(g);
        for (auto& [key, g] : Capsules) drop(g);
        // Let go by hand, ahead of the font texture it was given.
        Canvas.reset();
        for (GLuint texture : Textures) Gl.DeleteTextures(1, &texture);
        Gl.DeleteBuffers(1, &InstanceBuffer);
        for (const MeshProgram* program : {&Smooth, &Flat, &Shadow}) Gl.DeleteProgram(program->Id);
    }

    // The programs share one vertex shader, so a vertex array set up by Upload and Draw fits
    // whichever of them is in use.
    MeshProgram BuildMeshProgram(const std::string& versionLine, const char* fragment) {
        MeshProgram program;
        program.Id = Gl::BuildProgram(Gl, versionLine, Shaders::MeshVertex, fragment);
        program.ViewProjection = Gl.GetUniformLocation(program.Id, "uViewProjection");
        program.LightDirection = Gl.GetUniformLocation(program.Id, "uLightDirection");
        program.LightColor = Gl.GetUniformLocation(program.Id, "uLightColor");
        program.Ambient = Gl.GetUniformLocation(program.Id, "uAmbient");
        return program;
    }

    // The frame's camera and light into each program (a uniform a program
    // does not read is at -1, which the GL ignores).
    void SetFrameUniforms(const CameraView& view) {
        const glm::mat4 viewProjection = view.ViewProjection();
        // Normalised anew each frame, because callers can change the settings between frames. The
        // direction needs a length above zero.
        const glm::vec3 light = glm::normalize(Settings.LightDirection);
        // Uniform values stay with their program, so the passes can switch programs later without
        // setting them again.
        for (const MeshProgram* program : {&Smooth, &Flat, &Shadow}) {
            Gl.UseProgram(program->Id);
            Gl.UniformMatrix4fv(program->ViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            Gl.Uniform3fv(program->LightDirection, 1, glm::value_ptr(light));
            Gl.Uniform3fv(program->LightColor, 1, glm::value_ptr(Settings.LightColor));
            Gl.Uniform1f(program->Ambient, Settings.Ambient);
        }
    }

    // Stores a mesh in its own buffer and records attributes 0 (position) and 1 (normal) in a new
    // vertex array. The array buffer stays bound afterwards; only the vertex array is released.
    Geometry Upload(const std::vector<MeshVertex>& vertices) {
        Geometry g;
        Gl.GenVertexArrays(1, &g.Vao);
        Gl.GenBuffers(1, &g.Vbo);
        Gl.BindVertexArray(g.Vao);
        Gl.BindBuffer(GL_ARRAY_BUFFER, g.Vbo);
        Gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                      GL_STATIC_DRAW);
        Gl.EnableVertexAttribArray(0);
        Gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        Gl.EnableVertexAttribArray(1);
        Gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<const void*>(offsetof(MeshVertex, Normal)));
        // Attributes 2 to 5 are the columns of the model matrix and 6 is the colour. A divisor of
        // 1 advances them per instance instead of per vertex; Draw sets where they are read from.
        for (GLuint i = 2; i <= 6; ++i) {
            Gl.EnableVertexAttribArray(i);
            Gl.VertexAttribDivisor(i, 1);
        }
        Gl.BindVertexArray(0);
        g.VertexCount = static_cast<GLsizei>(vertices.size());
        return g;
    }

    // Sizes are matched by exact float values, and a mesh once built is kept until the renderer
    // goes. An object whose radius or height changes each frame would therefore add a mesh each
    // frame. The reference stays valid when others are added, as a std::map does not move its
    // entries.
    Geometry& CapsuleGeometry(float radius, float height) {
        const auto key = std::make_pair(radius, height);
        auto it = Capsules.find(key);
        if (it == Capsules.end()) it = Capsules.emplace(key, Upload(MeshBuilder::Capsule(radius, height))).first;
        return it->second;
    }

    // Finds the camera and gathers every drawable of the scene.
    void Collect(const Scene& scene) {
        // Clearing keeps the memory for the next frame. Capsule sizes no longer in the scene keep
        // an empty batch, which Draw skips.
        for (auto& batch : UnitBatches) batch.clear();
        for (auto& [key, batch] : CapsuleBatches) batch.clear();
        Transparent.clear();
        Shadows.clear();
        Labels.clear();
        CameraObject = nullptr;
        for (std::size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.Root(i));
    }

    // Goes depth first, parent before children, so the first enabled camera in that order is the
    // one used. An inactive object ends the walk for its whole subtree.
    void Visit(const SceneObject& object) {
        if (!object.IsActiveInHierarchy()) return;
        if (CameraObject == nullptr) {
            if (const auto* camera = object.GetComponent<Camera>(); camera && camera->IsEnabled()) {
                CameraObject = &object;
                CameraLens = camera->Lens();
            }
        }
        if (const auto* mesh = object.GetComponent<PrimitiveMesh>(); mesh && mesh->IsEnabled()) Add(object, *mesh);
        if (const auto* label = object.GetComponent<WorldLabel>(); label && label->IsEnabled() && label->Alpha() > 0.0f) {
            Labels.push_back({&object, label});
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i));
    }

    void Add(const SceneObject& object, const PrimitiveMesh& mesh) {
        const MeshDesc& desc = mesh.Desc();
        const auto* opacity = object.GetComponent<Opacity>();
        const float alpha = opacity ? opacity->Alpha() : 1.0f;
        // Returns before the shadow too, so an object faded out completely leaves no blob behind.
        if (alpha <= 0.0f) return;
        glm::vec3 scale(1.0f);
        UnitShape shape = UnitShape::Box;
        // Turns the described size into a scale for the unit mesh: a cylinder of radius 0.3 and
        // height 2 gets (0.6, 2, 0.6). A capsule leaves `scale` at 1 and `shape` at Box, neither
        // of which is used for it.
        switch (desc.Shape) {
            case MeshShape::Box: scale = desc.Size; break;
            case MeshShape::Sphere: shape = UnitShape::Sphere; scale = glm::vec3(2 * desc.Radius); break;
            case MeshShape::Cylinder: shape = UnitShape::Cylinder; scale = {2 * desc.Radius, desc.Height, 2 * desc.Radius}; break;
            case MeshShape::Cone: shape = UnitShape::Cone; scale = {2 * desc.Radius, desc.Height, 2 * desc.Radius}; break;
            case MeshShape::Plane: shape = UnitShape::Plane; scale = {desc.Size.x, 1.0f, desc.Size.z}; break;
            case MeshShape::Capsule: break;
        }
        const glm::mat4& world = object.LocalToWorld();
        // The size scale stands on the right, so it acts along the object's own axes before the
        // object's transform.
        const Instance instance{desc.Shape == MeshShape::Capsule ? world : world * glm::scale(glm::mat4(1.0f), scale),
                                ToColor(desc.Color, alpha)};
        // Faded meshes are kept out of the batches because they have to be drawn singly, in order
        // of distance.
        if (alpha < 1.0f) {
            Transparent.push_back({instance, desc.Shape == MeshShape::Capsule, shape, desc.Radius, desc.Height});
        } else if (desc.Shape == MeshShape::Capsule) {
            CapsuleBatches[{desc.Radius, desc.Height}].push_back(instance);
        } else {
            UnitBatches[static_cast<int>(shape)].push_back(instance);
        }
        if (desc.Shape != MeshShape::Plane && desc.CastsShadow) AddShadow(object, desc, scale, alpha);
    }

    // A soft blob on the ground where the light would drop the object's
    // shadow; the blob follows the object's footprint, so long walls cast
    // long strips.
    void AddShadow(const SceneObject& object, const MeshDesc& desc, glm::vec3 scale, float alpha) {
        // The full size along each axis, twice the radius across.
        const glm::vec3 extent = desc.Shape == MeshShape::Capsule ? glm::vec3(2 * desc.Radius, desc.Height, 2 * desc.Radius) : scale;
        const std::optional<BlobShadow> blob = CastBlobShadow(
            ShadowCaster{.Centre = object.Position(),
                         .Extent = extent * glm::abs(object.LossyScale()),
                         .Forward = object.Forward(),
                         .Alpha = alpha},
            Settings);
        // Black, with the blob's strength as alpha; no blob comes back when there is nothing to
        // draw.
        if (blob) Shadows.push_back({BlobShadowModel(*blob), {0.0f, 0.0f, 0.0f, blob->Alpha}});
    }

    // Draws `count` copies of one mesh in a single call. The program must be chosen beforehand.
    void Draw(Geometry& geometry, const Instance* instances, std::size_t count) {
        if (count == 0) return;
        DriverAllocations driver;
        Gl.BindVertexArray(geometry.Vao);
        Gl.BindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
        // Gives the buffer a fresh store, so the driver need not wait for an earlier draw that
        // still reads the old contents.
        Gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
        // Set again for each draw, since the pointer takes the buffer bound at this moment into
        // the mesh's vertex array. The columns start at bytes 0, 16, 32 and 48, and the colour at
        // 64.
        for (GLuint column = 0; column < 4; ++column) {
            Gl.VertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                   reinterpret_cast<const void*>(column * sizeof(glm::vec4)));
        }
        Gl.VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<const void*>(offsetof(Instance, Color)));
        Gl.DrawArraysInstanced(GL_TRIANGLES, 0, geometry.VertexCount, static_cast<GLsizei>(count));
        ++Frame.DrawCalls;
        // A box has 36 vertices, so ten boxes add 12 * 10 = 120 triangles and one draw call.
        Frame.Triangles += geometry.VertexCount / 3 * static_cast<int>(count);
    }

    // Only meshes of the scene count as objects; the ground and the shadows go through Draw
    // directly.
    void DrawCounted(Geometry& geometry, const std::vector<Instance>& batch) {
        Draw(geometry, batch.data(), batch.size());
        Frame.Objects += static_cast<int>(batch.size());
    }

    // Leaves out the meshes and shadows that lie wholly outside the view.
    void DropUnseen(const CameraView& view) {
        const ViewFrustum frustum(view.ViewProjection());
        for (int s = 0; s < static_cast<int>(UnitShape::Count); ++s) {
            DropInstancesOutside(UnitBatches[s], frustum, UnitHalfExtent(static_cast<UnitShape>(s)));
        }
        for (auto& [key, batch] : CapsuleBatches) {
            DropInstancesOutside(batch, frustum, CapsuleHalfExtent(key.first, key.second));
        }
        DropInstancesOutside(Shadows, frustum, UnitHalfExtent(UnitShape::Disc));
        // Batches share one extent, but faded meshes are of mixed shapes, so each brings its own.
        std::erase_if(Transparent, [&](const Faded& faded) {
            return !frustum.MayShow(faded.Item.Model, faded.IsCapsule ? CapsuleHalfExtent(faded.Radius, faded.Height)
                                                                      : UnitHalfExtent(faded.Shape));
        });
    }

    // World labels go over the world, nearest last, at their projected points.
    void DrawLabels(const CameraView& view, glm::ivec2 framebuffer) {
        LabelList.Clear();
        // Labels are placed in window units; PixelScale takes them to framebuffer pixels when the
        // canvas draws.
        const glm::vec2 windowSize = Target.WindowSize();
        std::vector<std::pair<float, DrawList2D::Item>> placed;
        for (const auto& [object, label] : Labels) {
            const glm::vec3 at = view.WorldToScreen(object->Position() + label->Offset, windowSize);
            if (at.z < 0.0f || at.z > 1.0f) continue;
            glm::vec4 color = label->Color;
            color.a *= label->Alpha();
            if (label->Image != 0) {
                const float half = label->ImageSize * 0.5f;
                // Puts the image directly left of the centred text. For text 40 wide and an image
                // of 20, half is 10 and shift 30: the image covers -40 to -20 and the text -20 to
                // 20. Without text the image itself is centred.
                const float shift = label->Text.empty() ? 0.0f : Font.Measure(label->Text, label->PixelHeight) * 0.5f + half;
                LabelList.Image(label->Image, {at.x - shift - half, at.y - half}, {at.x - shift + half, at.y + half},
                                {1.0f, 1.0f, 1.0f, color.a});
            }
            if (!label->Text.empty()) {
                // Text is placed by its baseline, and y grows downwards; moving it down by 0.35 of
                // its height brings the letters roughly level with the point, 12.6 for a height of
                // 36.
                LabelList.Text(label->Text, {at.x, at.y + label->PixelHeight * 0.35f}, label->PixelHeight, color,
                               TextAlign::Center);
            }
        }
        Frame.DrawCalls += Canvas->Draw(LabelList, framebuffer, PixelScale(framebuffer));
    }

    // Framebuffer pixels per window unit: 1080 over a window 360 wide gives 3. A window without
    // width gives 1 instead of a division by zero.
    float PixelScale(glm::ivec2 framebuffer) const {
        const glm::ivec2 window = Target.WindowSize();
        return window.x > 0 ? static_cast<float>(framebuffer.x) / static_cast<float>(window.x) : 1.0f;
    }

    void Render(const Scene& scene, const DrawList2D* overlay) {
        // The counts start over, so Stats tells of the latest frame alone.
        Frame = {};
        Collect(scene);
        const glm::ivec2 size = Target.DrawableSize();
        // A drawable without height would divide by zero; 1 stands in.
        const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
        // Without a camera in the scene the view is from 14 up and 14 back, looking down at the
        // origin at 45 degrees.
        CameraView view = CameraObject
                              ? MakeCameraView(*CameraObject, CameraLens, aspect)
                              : MakeCameraView({0.0f, 14.0f, -14.0f},
                                               glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -14.0f, 14.0f)),
                                                                 glm::vec3(0.0f, 1.0f, 0.0f)),
                                               Engine::CameraLens{}, aspect);

        Gl.Viewport(0, 0, size.x, size.y);
        Gl.ClearColor(Settings.SkyColor.r, Settings.SkyColor.g, Settings.SkyColor.b, 1.0f);
        Gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Gl.Enable(GL_DEPTH_TEST);
        Gl.DepthFunc(GL_LEQUAL);
        Gl.Enable(GL_CULL_FACE);
        Gl.CullFace(GL_BACK);
        Gl.FrontFace(GL_CW);  // see MakeCameraView: the eye mirrors z
        Gl.Disable(GL_BLEND);
        Gl.DepthMask(GL_TRUE);

        SetFrameUniforms(view);
        // Comes after Collect has filled the batches and before anything is drawn from them.
        DropUnseen(view);
        // Opaque meshes first and flat planes after them, the highest plane
        // first, so that the depth test turns down what a mesh or a higher
        // plane covers before it is shaded. Where two faces meet at one depth
        // the later drawn wins (the test passes equal depths): among planes
        // of one height the later in the scene, and among meshes boxes come
        // before the round shapes and those before capsules.
        Gl.UseProgram(Flat.Id);
        DrawCounted(Units[static_cast<int>(UnitShape::Box)], UnitBatches[static_cast<int>(UnitShape::Box)]);
        Gl.UseProgram(Smooth.Id);
        for (UnitShape shape : {UnitShape::Sphere, UnitShape::Cylinder, UnitShape::Cone}) {
            DrawCounted(Units[static_cast<int>(shape)], UnitBatches[static_cast<int>(shape)]);
        }
        for (auto& [key, batch] : CapsuleBatches) DrawCounted(CapsuleGeometry(key.first, key.second), batch);
        Gl.UseProgram(Flat.Id);
        auto& planes = UnitBatches[static_cast<int>(UnitShape::Plane)];
        // Stable, so that planes of equal height keep their scene order. Heights are those of the
        // planes' origins in the world: one at 0.02 is drawn before one at 0.
        std::stable_sort(planes.begin(), planes.end(),
                         [](const Instance& a, const Instance& b) { return a.Model[3].y > b.Model[3].y; });
        DrawCounted(Units[static_cast<int>(UnitShape::Plane)], planes);
        if (Settings.GroundSize > 0.0f) {
            // A little below zero and drawn last, so that ground planes of the
            // content lie on top and hide it before it is shaded.
            const Instance ground{glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, -0.05f, 0.0f}),
                                             glm::vec3(Settings.GroundSize, 1.0f, Settings.GroundSize)),
                                  glm::vec4(Settings.GroundColor, 1.0f)};
            // A GroundSize of 400 reaches from -200 to 200 along x and z.
            Draw(Units[static_cast<int>(UnitShape::Plane)], &ground, 1);
        }

        // Shadows after the opaque meshes, so that ground planes of the content
        // lie under them: blended, depth-tested, not written to depth.
        Gl.Enable(GL_BLEND);
        Gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Gl.DepthMask(GL_FALSE);
        Gl.UseProgram(Shadow.Id);
        Draw(Units[static_cast<int>(UnitShape::Disc)], Shadows.data(), Shadows.size());
        Gl.DepthMask(GL_TRUE);
        Gl.Disable(GL_BLEND);

        // Faded meshes last, farthest first, blended over what is behind them.
        const glm::mat4 viewMatrix = view.View;
        // The camera looks along -z in view space, so a mesh at -20 is drawn before one at -5. The
        // distance is that of the mesh's origin.
        std::sort(Transparent.begin(), Transparent.end(), [&](const Faded& a, const Faded& b) {
            return (viewMatrix * a.Item.Model[3]).z < (viewMatrix * b.Item.Model[3]).z;
        });
        Gl.Enable(GL_BLEND);
        // Faded meshes are still hidden by opaque ones, but with depth writing off they do not
        // hide each other.
        Gl.DepthMask(GL_FALSE);
        for (const Faded& faded : Transparent) {
            Geometry& geometry =
                faded.IsCapsule ? CapsuleGeometry(faded.Radius, faded.Height) : Units[static_cast<int>(faded.Shape)];
            // IsCapsule has to be asked first: a capsule's Shape still says Box, which would
            // choose the flat program.
            Gl.UseProgram(!faded.IsCapsule && IsFlatFaced(faded.Shape) ? Flat.Id : Smooth.Id);
            Draw(geometry, &faded.Item, 1);
            ++Frame.Objects;
        }
        // The mask also governs clearing, so it must be on again for the next frame's depth clear.
        Gl.DepthMask(GL_TRUE);
        Gl.Disable(GL_BLEND);
        // Keeps later attribute calls from changing the last mesh's vertex array.
        Gl.BindVertexArray(0);

        if (!Labels.empty()) DrawLabels(view, size);
        // Drawn after the labels, so the overlay covers them.
        if (overlay != nullptr) Frame.DrawCalls += Canvas->Draw(*overlay, size, PixelScale(size));
    }

    // Reads the bound framebuffer into an Image, top row first. Call it after Render and before
    // the swap, which may leave the back buffer undefined.
    Image ReadPixels() const {
        const glm::ivec2 size = Target.DrawableSize();
        Image image{size.x, size.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)};
        DriverAllocations driver;
        Gl.Finish();
        Gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        Gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
        // GL's rows go bottom to top.
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        std::vector<std::uint8_t> swap(row);
        // Swaps rows from the outside in: of 5 rows, 0 changes with 4 and 1 with 3, while the
        // middle one stays.
        for (int y = 0; y < size.y / 2; ++y) {
            auto* top = image.Pixels.data() + static_cast<std::size_t>(y) * row;
            auto* bottom = image.Pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row;
            std::copy(top, top + row, swap.data());
            std::copy(bottom, bottom + row, top);
            std::copy(swap.data(), swap.data() + row, bottom);
        }
        return image;
    }

    // Radius and Height matter only for a capsule, Shape only for the others.
    struct Faded {
        Instance Item;
        bool IsCapsule;
        UnitShape Shape;
        float Radius;
        float Height;
    };

    Window& Target;
    ILog& Log;
    RenderSettings Settings;
    Gl::Functions Gl;
    // Curved meshes, flat-faced meshes, blob shadows.
    MeshProgram Smooth, Flat, Shadow;
    // Shared by the mesh draws; holds the instances of the latest one.
    GLuint InstanceBuffer = 0;
    std::array<Geometry, static_cast<int>(UnitShape::Count)> Units{};
    std::map<std::pair<float, float>, Geometry> Capsules;
    std::array<std::vector<Instance>, static_cast<int>(UnitShape::Count)> UnitBatches;
    std::map<std::pair<float, float>, std::vector<Instance>> CapsuleBatches;
    std::vector<Faded> Transparent;
    std::vector<Instance> Shadows;
    // Points into the scene of the latest Render and is found anew by each Collect, as are the
    // pointers in Labels.
    const SceneObject* CameraObject = nullptr;
    Engine::CameraLens CameraLens;
    RenderStats Frame;
    // Throws when the font cannot be loaded, and the renderer's construction fails with it.
    FontAtlas Font = FontAtlas::Load(FontAtlas::DefaultFontFile);
    GLuint FontTexture = 0;
    // What LoadTexture made, the font's texture included, to be deleted with the renderer.
    std::vector<GLuint> Textures;
    std::unique_ptr<Canvas2D> Canvas;
    std::vector<std::pair<const SceneObject*, const WorldLabel*>> Labels;
    DrawList2D LabelList;
    FrameFences Fences{Gl};
};

Renderer::Renderer(Window& window, ILog& log, RenderSettings settings) {
    DriverAllocations driver;
    _impl = std::make_unique<Impl>(window, log, settings);
}
Renderer::~Renderer() {
    DriverAllocations driver;
    // Reset by hand so that Impl is destroyed while `driver` is in scope; left to the member's own
    // destruction, it would happen after that.
    _impl.reset();
}
void Renderer::Render(const Scene& scene, const DrawList2D* overlay) {
    DriverAllocations driver;
    _impl->Render(scene, overlay);
}
TextureId Renderer::LoadTexture(const Image& image) {
    DriverAllocations driver;
    return _impl->LoadTexture(image);
}
const FontAtlas& Renderer::Font() const { return _impl->Font; }
Image Renderer::ReadPixels() const { return _impl->ReadPixels(); }
// Blocks until the GL has carried out all commands given so far.
void Renderer::Finish() const {
    DriverAllocations driver;
    _impl->Gl.Finish();
}
// Call once per frame, after the swap. Waits until at most `maxUnfinished` frames are still being
// drawn; 0 or less waits for them all.
void Renderer::EndFrame(int maxUnfinished) {
    DriverAllocations driver;
    _impl->Fences.EndFrame(maxUnfinished);
}
const FrameProgress& Renderer::Progress() const { return _impl->Fences.Progress(); }
RenderStats Renderer::Stats() const { return _impl->Frame; }
// Changes take effect with the next Render, which reads the settings afresh.
RenderSettings& Renderer::Settings() { return _impl->Settings; }

}  // namespace Engine
