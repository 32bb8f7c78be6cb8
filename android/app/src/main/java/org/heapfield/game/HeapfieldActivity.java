package org.heapfield.game;

import org.libsdl.app.SDLActivity;

/**
 * Heapfield on Android: SDL's activity, which owns the window, the GL ES
 * context, touch and the app's lifecycle, running the game in libmain.so
 * (its entry point is SDL_main). SDL2's own libSDL2.so is loaded first.
 */
public class HeapfieldActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
