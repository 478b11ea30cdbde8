package com.kavlorsys.core.graph;

import com.kavlorsys.core.management.models.Site;

/** Told on a library thread when a site's graph changed; the Site may hold a null handle. */
public interface GraphManagerListener {
    void onGraphManagerChangedGraphForSite(Site site);
}
