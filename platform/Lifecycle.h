#pragma once
// The order in which the engine calls a component (the contract every component relies on).
//
// Building a scene or copying a template: every object is built first (components created, fields
// set, references resolved); then, for each active object in scene order (depth-first), each of its
// components gets Awake then OnEnable (when enabled); then its active children.
// Components of an inactive object get Awake at their object's first activation.
//
// A frame (Engine::Step):
//   1. systems' BeginFrame (input)
//   2. Start of every component enabled since the last pass, before any per-frame call
//   3. fixed physics steps (0.02 s of game time each, none at time scale 0): FixedUpdate, then the
//      physics step with its contact and trigger calls
//   4. Start again (for components created in step 3)
//   5. Update of every started, enabled component on an active object
//   6. timed sequences whose wait is over (one waiting for another resumes in the pass that one
//      ends in), then due delayed calls (none scheduled in this frame)
//   7. systems' AfterUpdate (tweens)
//   8. LateUpdate
//   9. the destroy queue: OnDisable then OnDestroy for everything destroyed this frame, then freed;
//      a handle to it reads as null from here on
//  10. a pending scene switch: the old scene's objects (but survivors) are destroyed as in 9,
//      the preferences are saved, the new scene is built as above, then systems' SceneChanged
//  11. systems' EndFrame (rendering, audio)
//
// Rules:
// - A component created during a frame gets Start before its own first Update (next frame at the latest).
// - SetEnabled(false/true) calls OnDisable/OnEnable and gates Update, LateUpdate and FixedUpdate.
// - Deactivating an object calls OnDisable on its enabled components and ends their timed sequences.
// - Destroying an object during its own creation suppresses its later calls (OnEnable, Start, Update).
// - Once Destroy is called, the object's components get no more Update, LateUpdate or FixedUpdate;
//   their OnDisable and OnDestroy come at the end of the frame.
// - Named messages reach disabled components but not inactive objects.
// - Delayed calls run while their component exists, enabled or not, never after it is destroyed,
//   and never in the frame they were scheduled in.
#include "platform/Component.h"
#include "platform/Engine.h"
