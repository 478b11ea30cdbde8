package com.kavlorsys.core.obstacle;

import com.kavlorsys.core.management.models.Site;

/** Told on a library thread when a site's obstacles changed; the Site may hold a null handle. */
public interface ObstacleManagerListener {
    void onObstacleManagerChangedObstaclesForSite(Site site);
}
