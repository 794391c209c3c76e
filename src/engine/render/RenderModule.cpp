/*
 * Ties string names to the data members of the render components, and for particles to three
 * operations as well, so the registry can reach them by name. Each component type gets one
 * Register call, whose chained Field and Method calls pair a string with a member pointer. The
 * compiler checks the pointer but not the string, so a misspelt name still builds, and renaming a
 * string breaks the data that uses it even though the C++ side is unchanged.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Registry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderComponents() {
    // cullingMask is what Renderer::DrawCamera tests against the layer of each item: layers 0, 8
    // and 9 together are the bits 1 + 256 + 512 = 769. clearFlags decides in Renderer::Render
    // whether this camera fills the target with backgroundColor before it draws.
    Register<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("referenceResolution", &Camera::referenceResolution)
        .Field("scaleMode", &Camera::scaleMode)
        .Field("matchWidthOrHeight", &Camera::matchWidthOrHeight)
        .Field("main", &Camera::main);

    Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot);

    // The strings color, sortingOrder, size and pivot are spelt as for SpriteRenderer, so data for
    // the two differs only in the sprite-specific fields.
    Register<QuadRenderer>("QuadRenderer")
        .Field("color", &QuadRenderer::color)
        .Field("sortingOrder", &QuadRenderer::sortingOrder)
        .Field("size", &QuadRenderer::size)
        .Field("pivot", &QuadRenderer::pivot);

    // Play, Stop and Clear are bound with Method because they are operations to call, not values
    // to load.
    Register<ParticleSystem>("ParticleSystem")
        .Field("color", &ParticleSystem::color)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("damping", &ParticleSystem::damping)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("sprite", &ParticleSystem::sprite)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);

    Register<Animator>("Animator")
        .Field("poses", &Animator::poses)
        .Field("defaultState", &Animator::defaultState);
}

}  // namespace eng
