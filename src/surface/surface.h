// Planet surface: the close-up terrain around the viewer.
#pragma once

void fr_release_vb();
