// Trade, missions and docking.
#pragma once

void ad_create_adverts();
