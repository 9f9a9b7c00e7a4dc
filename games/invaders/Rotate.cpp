/*
 * Builds up a z angle frame by frame and writes it over the object's rotation; Start may first
 * flip the direction.
 */
#include "games/invaders/Rotate.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

void Rotate::Start() {
    if (randomSign && Random::value() >= 0.5f) rotateSpeed = -rotateSpeed;
}

void Rotate::Update() {
    if (!rotating()) return;
    // At speed 80, half a second takes z from 0 to -40.
    rotationEuler.z -= rotateSpeed * Time::deltaTime();
    transform().SetEulerAngles(rotationEuler);
}

}  // namespace Invaders
