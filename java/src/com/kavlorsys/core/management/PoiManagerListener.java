package com.kavlorsys.core.management;

import com.kavlorsys.core.management.models.Site;

/** Told when the points of interest of a site changed; called on a library thread. */
public interface PoiManagerListener {
    void onPoiManagerChangedPoisForSite(Site site);
}
