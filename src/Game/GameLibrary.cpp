// The game's components and states join the engine's factory through the logic type registration.
